// Every shipped level is solved by its stored solution, played as a player would; and the
// verifier rejects solutions that do not really solve a level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/LevelLoader.h"
#include "content/SceneChain.h"
#include "engine/Runtime.h"
#include "game/core/GameManagerScript.h"
#include "session/LevelVerifier.h"
#include "session/Session.h"
#include "tests/TestData.h"

namespace {

using session::Solution;

class ShippedLevelsSolveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    content::SetLevelsFolder({});
  }
  void TearDown() override { content::SetLevelsFolder({}); }

  static Solution Parse(const std::string& text) {
    std::map<std::string, Solution> all;
    std::string error;
    EXPECT_TRUE(session::ParseSolutions(R"({"level": )" + text + "}", all, error)) << error;
    return all["level"];
  }
};

TEST_F(ShippedLevelsSolveTest, EveryLevelOfThePlayOrderIsSolvedByItsStoredSolution) {
  std::vector<std::string> levels;
  const content::LoadResult index = content::ReadLevelIndex(levels);
  ASSERT_TRUE(index.ok()) << index.Message();
  std::map<std::string, Solution> solutions;
  std::string error;
  ASSERT_TRUE(session::ReadSolutionsFile(session::SolutionsFilePath(), solutions, error)) << error;

  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    auto it = solutions.find(level);
    ASSERT_NE(it, solutions.end()) << "no stored solution";
    const session::VerifyResult r = session::VerifyLevel(level, it->second);
    EXPECT_TRUE(r.ok) << r.message << "\n" << r.finalState;
  }
  const std::set<std::string> listed(levels.begin(), levels.end());
  for (const auto& [name, solution] : solutions)
    EXPECT_TRUE(listed.count(name)) << "a solution for " << name << ", not in the play order";
}

// 4x: the slider runs over ice past its partner unless the stopper stands in the ice first.
TEST_F(ShippedLevelsSolveTest, SolutionsThatDoNotReallySolveALevelFail) {
  struct Case {
    const char* what;
    const char* actions;
    const char* message;
  };
  const Case cases[] = {
      {"the slider slides past its partner", R"([{"drag": "Slider", "dir": "+x"}])",
       "not finished after its 1 actions"},
      {"an action after the finish",
       R"([{"drag": "Stopper", "dir": "+z"}, {"drag": "Slider", "dir": "+x"},
           {"drag": "Stopper", "dir": "-z"}])",
       "finished after action 2 of 3"},
      {"a drag against the board's edge", R"([{"drag": "Slider", "dir": "-x"}])", "nothing moved"},
      {"a stationary tile", R"([{"drag": "Partner", "dir": "+x"}])", "the press was not taken"},
      {"off the face", R"([{"drag": "Slider", "dir": "+y"}])",
       "does not run along the tile's face"},
      {"no such group", R"([{"drag": "Nobody", "dir": "+x"}])", "no group \"Nobody\""},
      {"an empty cell", R"([{"drag": [4, 0], "board": "Top", "dir": "+x"}])",
       "no tile on that cell"},
      {"no actions", "[]", "no actions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const session::VerifyResult r = session::VerifyLevel("4x", Parse(c.actions));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
  }
}

// The same level solved through cells and screen directions, as a player sees the board.
TEST_F(ShippedLevelsSolveTest, TilesByCellAndScreenDirectionsReachTheSameFinish) {
  // On the top face +z runs up and to the right on screen, +x down and to the right.
  const session::VerifyResult r =
      session::VerifyLevel("4x", Parse(R"([{"drag": [3, 2], "board": "Top", "dir": "up-right"},
                      {"drag": [0, 1], "dir": "down-right"}])"));
  EXPECT_TRUE(r.ok) << r.message << "\n" << r.finalState;
}

// 4x finished, it animates out and hands over to 5x: moves played meanwhile are refused, and
// never reach the tiles the hand-over took (whatever frame they fall on).
TEST_F(ShippedLevelsSolveTest, ActionsPlayedWhileAFinishedLevelHandsOverFailCleanly) {
  const Solution solution = Parse(R"([{"drag": "Stopper", "dir": "+z"},
                                      {"drag": "Slider", "dir": "+x"}])");
  for (int delay = 0; delay < 6; ++delay) {
    SCOPED_TRACE(delay);
    session::Session s;
    ASSERT_TRUE(s.StartLevel("4x").ok());
    ASSERT_TRUE(s.WaitUntilPlayable());
    std::string error;
    for (const session::Move& m : solution) ASSERT_TRUE(s.Apply(m, &error)) << error;
    ASSERT_TRUE(s.Finished());
    s.Step(delay);
    for (int i = 0; i < 400 && s.levelName() == "4x"; ++i) {
      error.clear();
      EXPECT_FALSE(s.Apply(solution[i % 2], &error));
      EXPECT_FALSE(error.empty());
      s.Step();
    }
    EXPECT_EQ(s.levelName(), "5x");
    // The next level is in play: its own moves are taken, these refused by name.
    EXPECT_FALSE(s.Finished());
    EXPECT_FALSE(s.Apply(solution[0], &error));
    EXPECT_NE(error.find("no group \"Stopper\""), std::string::npos) << error;
  }
}

TEST_F(ShippedLevelsSolveTest, ALevelSolvedAtTheStartFails) {
  // The test levels' "passive" has no symbols: satisfied before any action.
  content::SetLevelsFolder(tests::DataPath("/levels"));
  const session::VerifyResult r =
      session::VerifyLevel("passive", Parse(R"([{"drag": "Mover", "dir": "+x"}])"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "already solved at the start");
}

TEST_F(ShippedLevelsSolveTest, BadSolutionFilesAreRejectedWithTheLevelAndAction) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"[1]", "expected an object"},
      {R"({"1x": {}})", "1x: expected a list of actions"},
      {R"({"1x": [{"drag": "A"}]})", "1x: action 1: a drag needs \"dir\""},
      {R"({"1x": [{"drag": "A", "dir": "+w"}]})", "\"dir\" is one of"},
      {R"({"1x": [{"drag": "A", "click": "B"}]})", "either \"drag\" or \"click\""},
      {R"({"1x": [{"click": "A"}, {"click": "A", "dir": "+x"}]})",
       "1x: action 2: unknown field \"dir\""},
      {R"({"1x": [{"drag": "A", "dir": "+x", "cells": 0}]})", "\"cells\" is a whole number"},
      {R"({"1x": [{"drag": [1], "dir": "+x"}]})", "a group name or a cell"},
      {R"({"1x": [{"drag": "A", "board": "Top", "dir": "+x"}]})", "\"board\" goes with a cell"},
      {"{", "malformed JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::map<std::string, Solution> out;
    std::string error;
    EXPECT_FALSE(session::ParseSolutions(c.text, out, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(ShippedLevelsSolveTest, TheSearchFindsAShortestSolutionThatVerifies) {
  // 4x: two moves, the stopper before the slider; never the slider alone.
  const session::SolveResult first = session::SearchSolution("4x");
  ASSERT_TRUE(first.solved()) << first.message;
  ASSERT_EQ(first.solution.size(), 2u);
  EXPECT_EQ(first.solution[0].group, "Stopper");
  EXPECT_EQ(first.solution[1].group, "Slider");
  EXPECT_TRUE(session::VerifyLevel("4x", first.solution).ok);
  // Deterministic: the same answer again.
  const session::SolveResult again = session::SearchSolution("4x");
  EXPECT_EQ(session::MoveListText(again.solution), session::MoveListText(first.solution));
}

}  // namespace
