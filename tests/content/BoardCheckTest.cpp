// The board invariant: a sound board passes, and each way of breaking it is named.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "content/BoardCheck.h"
#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/GameManagerScript.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileGroupGhost.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"
#include "tests/TestData.h"

namespace {

using engine::Vector3;

// One movable tile "T" at cell 0 of "..#.." (a blocker on cell 2) and a stationary tile on a
// board of its own far away.
class BoardCheckTest : public ::testing::Test {
 public:
  // gtest runs this before a case's body, and EachBreakIsNamed calls it again for a fresh board.
  // The new harness is built before the assignment destroys the old one. A failed ASSERT leaves
  // just this method, not a body that called it.
  void SetUp() override {
    play = std::make_unique<session::PlayHarness>();
    const content::LoadResult r = play->LoadLevelFile(tests::DataPath("/levels/fix_blocker.json"));
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play->WaitUntilPlayable());
  }

  // The group is looked up at each call, so the result belongs to the harness SetUp made last.
  // Don't keep the pointer across another SetUp.
  game::TileScript* T() { return play->GroupNamed("T")->Tiles[0].get(); }
  // Cells lie one unit apart along the board's local x, so Cell(2) is the local point (2, 0, 0)
  // taken to world space, wherever the board stands.
  Vector3 Cell(int col) {
    return engine::GameObject::Find("Board")->transform().TransformPoint(
        {static_cast<float>(col), 0, 0});
  }

  // An empty list gives "", so comparing with "" both tests for a sound board and prints the
  // problems found when it fails.
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
  }

  std::unique_ptr<session::PlayHarness> play;
};

TEST_F(BoardCheckTest, ASoundBoardPassesBeforeAndAfterAPlayedDrag) {
  EXPECT_EQ(Joined(content::CheckBoard()), "");
  EXPECT_FALSE(content::BoardInMotion());

  play->PressWorld(Cell(0));
  play->MoveWorld(Cell(0));
  // 1.2 units is a little past cell 1 and short of the blocker on cell 2, so the tile has to
  // settle on cell 1 and not where the pointer stopped.
  play->MoveWorld(Cell(0) + Vector3(1.2f, 0, 0));
  play->Step(3);
  EXPECT_TRUE(content::BoardInMotion());  // the move runs
  play->StepSeconds(0.5f);
  // Held still: the move is over, only the open action remains.
  EXPECT_FALSE(content::BoardInMotion(/*countOpenAction=*/false));
  EXPECT_TRUE(content::BoardInMotion());
  play->Release();
  // The limit of 120 steps keeps a board that never comes to rest from hanging the test; the check
  // after the loop then reports it.
  for (int i = 0; i < 120 && content::BoardInMotion(); ++i) play->Step();

  EXPECT_FALSE(content::BoardInMotion());
  EXPECT_NEAR(T()->transform().position().x, Cell(1).x, 1e-3f);
  EXPECT_EQ(Joined(content::CheckBoard()), "");
}

TEST_F(BoardCheckTest, EachBreakIsNamed) {
  struct Case {
    const char* what;
    // The lambdas capture nothing and get the fixture as a BoardCheckTest&. That is why its
    // members are public: the derived test class can't reach protected ones through a reference to
    // the base.
    std::function<void(BoardCheckTest&)> breakIt;
    const char* expected;  // part of the line that must appear
  };
  const std::vector<Case> cases = {
      {"off every board",
       [](BoardCheckTest& t) { t.T()->transform().SetPosition(t.Cell(0) + Vector3(0, 9, 0)); },
       "T/Tile_0_0 stands on no place"},
      {"between two cells",
       [](BoardCheckTest& t) { t.T()->transform().SetPosition(t.Cell(0) + Vector3(0.4f, 0, 0)); },
       "off the centre of Board/Place_0_0"},
      {"on the blocker", [](BoardCheckTest& t) { t.T()->transform().SetPosition(t.Cell(2)); },
       "stands on a blocker's place: Board/Place_2_0"},
      {"turned off its face",
       [](BoardCheckTest& t) {
         // The position stays on the centre of cell 0, so the rotation alone is wrong.
         t.T()->transform().SetEulerAngles({0, 90, 0});
       },
       "facing another way"},
      {"two on one place",
       [](BoardCheckTest& t) {
         t.play->GroupNamed("Unsolved")->Tiles[0]->transform().SetPosition(t.Cell(0));
       },
       "shares its place Board/Place_0_0"},
      {"not a number",
       [](BoardCheckTest& t) {
         // The bad value goes into the group's transform, not a tile's, so the group is what the
         // message names. One NaN component is enough.
         t.play->GroupNamed("Unsolved")
             ->transform()
             .SetLocalPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
       },
       "not a number in the transform of Unsolved"},
      {"action open", [](BoardCheckTest& t) { t.play->Manager()->isTileDrag = true; },
       "an action is still open"},
      {"pivot area counted",
       [](BoardCheckTest& t) { t.play->Manager()->rotatingPivotAreasCounter = 1; },
       "pivot areas still counted as turning"},
      {"group moving", [](BoardCheckTest& t) { t.play->GroupNamed("T")->isAnimating = true; },
       "T is still moving"},
      {"ghost listed",
       [](BoardCheckTest& t) {
         auto* ghost = engine::GameObject::Create("rotation ghost 7");
         t.play->GroupNamed("T")->tileGroupGhostsNew.push_back(
             ghost->AddComponent<game::TileGroupGhost>());
       },
       "T keeps 1 roll ghosts"},
      {"ghost unlisted",
       [](BoardCheckTest&) {
         // Unlike the case above, no group lists this ghost, so it has to be found through the
         // scene.
         engine::GameObject::Create("rotation ghost 7")->AddComponent<game::TileGroupGhost>();
       },
       "a ghost is left in the scene: rotation ghost 7"},
      {"turn pivot", [](BoardCheckTest&) { engine::GameObject::Create("pivot"); },
       "left in the scene: pivot"},
      {"targets marked",
       [](BoardCheckTest& t) {
         t.play->Manager()->PossibleMovePlaceTiles.push_back(t.play->Places().front());
       },
       "places still marked as move targets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a fresh level the breaks would pile up, and a line from an earlier case could
    // satisfy a later one.
    SetUp();
    ASSERT_EQ(Joined(content::CheckBoard()), "");
    // No frame is stepped between the break and the check, so the game gets no chance to react to
    // the changed state.
    c.breakIt(*this);
    const std::string found = Joined(content::CheckBoard());
    // A part is searched for because one break may yield several lines.
    EXPECT_NE(found.find(c.expected), std::string::npos) << found;
  }
}

TEST_F(BoardCheckTest, WithoutALevelTheCheckSaysSo) {
  // Replaces the harness that SetUp loaded a level into with one that has none.
  play = std::make_unique<session::PlayHarness>();
  EXPECT_EQ(Joined(content::CheckBoard()), "no level manager\n");
}

}  // namespace
