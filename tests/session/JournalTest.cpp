// The journal of a player's own drags: every action lands as the moves that play it again, so
// the journal replayed on a fresh start of the level reaches the same board. A drag that turns
// midway, or goes on after a roll onto the next face, is one move for each straight run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BoardCheck.h"
#include "engine/Math.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"
#include "session/Session.h"
#include "tests/TestData.h"

namespace {

using engine::Vector3;
using session::Move;
using session::MoveList;

const Vector3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

void ExpectBoardConsistent() {
  for (const std::string& broken : content::CheckBoard()) ADD_FAILURE() << broken;
}

// journal_turns: a block's top face (y 0.5; cell (c, r) at x c, z -r) and its right face
// (x 2.5); Runner at the top's corner (0, 2), Roller at (1, 0), one cell from the right edge.
// journal_ice: the same block with an icy top, Slider at its left edge (0, 1).
// input_rotator: a 3x3 board, Rot a rotator tile at (1, -1) and a tile to its right.
TEST(SessionJournal, ADragThatTurnsOrRollsOnIsWrittenAsItsStraightRunsAndReplaysToTheSameBoard) {
  struct Leg {
    Vector3 by;  // the pointer's way from the leg before, in world units
    int frames;  // frames to get there; the pointer then rests for 30
  };
  struct Case {
    const char* what;
    const char* level;
    const char* group;
    std::vector<Leg> legs;
    MoveList expected;
  };
  const Case cases[] = {
      {"straight", "journal_turns", "Runner", {{kX * 2.2f, 12}}, {Move::Drag("Runner", "+x", 2)}},
      {"turned midway",
       "journal_turns",
       "Runner",
       {{kX * 1.2f, 6}, {kZ * 1.0f, 6}},
       {Move::Drag("Runner", "+x"), Move::Drag("Runner", "+z")}},
      {"turned twice",
       "journal_turns",
       "Runner",
       {{kX * 1.2f, 6}, {kZ * 1.0f, 6}, {kX * 1.0f, 6}},
       {Move::Drag("Runner", "+x"), Move::Drag("Runner", "+z"), Move::Drag("Runner", "+x")}},
      {"a step and a roll, straight",
       "journal_turns",
       "Roller",
       {{kX * 2.2f, 12}},
       {Move::Drag("Roller", "+x", 2)}},
      {"rolled on down the next face",
       "journal_turns",
       "Roller",
       {{kX * 2.2f, 12}, {-kY * 1.2f, 8}},
       {Move::Drag("Roller", "+x", 2), Move::Drag("Roller", "-y")}},
      // The ice carries it two cells on one move: the pointer must reach past them for a roll
      // after it, not for the slide alone.
      {"slid on ice", "journal_ice", "Slider", {{kX * 1.2f, 6}}, {Move::Drag("Slider", "+x")}},
      {"slid on ice, then rolled",
       "journal_ice",
       "Slider",
       {{kX * 1.2f, 6}, {kX * 2.0f, 10}},
       {Move::Drag("Slider", "+x", 3)}},
      // Let go back where it was pressed, the drag is a click as well: the rotator turns.
      {"out and back to the press, a click",
       "input_rotator",
       "Rot",
       {{kY * 1.2f, 6}, {-kY * 1.2f, 6}},
       {Move::Drag("Rot", "+y"), Move::Drag("Rot", "-y"), Move::Click("Rot")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string level = tests::DataPath("/levels/") + c.level + ".json";
    session::PlayHarness play;
    ASSERT_TRUE(play.LoadLevelFile(level).ok());
    ASSERT_TRUE(play.WaitUntilPlayable());
    session::Session& s = play.session();
    const std::string start = s.StateKey();
    Vector3 at = play.GroupNamed(c.group)->Tiles[0]->transform().position();
    play.PressWorld(at);
    play.MoveWorld(at);
    for (const Leg& leg : c.legs) {
      const Vector3 from = at;
      at = at + leg.by;
      for (int i = 1; i <= leg.frames; ++i)
        play.MoveWorld(Vector3::Lerp(from, at, static_cast<float>(i) / leg.frames));
      play.Step(30);
    }
    play.Release();
    play.Step(60);
    const std::string played = s.StateKey();
    ASSERT_NE(played, start);
    EXPECT_EQ(session::MoveListText(s.Journal()), session::MoveListText(c.expected));
    ExpectBoardConsistent();

    // One action, one step back, whatever its moves.
    ASSERT_TRUE(s.Undo());
    EXPECT_EQ(s.StateKey(), start);
    EXPECT_TRUE(s.Journal().empty());
    ASSERT_TRUE(s.Redo());
    EXPECT_EQ(session::MoveListText(s.Journal()), session::MoveListText(c.expected));

    session::PlayHarness again;
    ASSERT_TRUE(again.LoadLevelFile(level).ok());
    ASSERT_TRUE(again.WaitUntilPlayable());
    std::string error;
    for (const Move& m : s.Journal()) ASSERT_TRUE(again.session().Apply(m, &error)) << error;
    EXPECT_EQ(again.session().StateKey(), played) << "the journal replayed";
    ExpectBoardConsistent();
  }
}

}  // namespace

// A move played while the player's own action is still under way (a replay, a tool) waits for
// it and writes it down first: the journal keeps both, in order.
TEST(SessionJournal, AMoveAppliedWhileThePlayersActionStillMovesComesAfterIt) {
  const std::string level = tests::DataPath("/levels/journal_turns.json");
  session::PlayHarness play;
  ASSERT_TRUE(play.LoadLevelFile(level).ok());
  ASSERT_TRUE(play.WaitUntilPlayable());
  session::Session& s = play.session();
  play.DragTile(play.GroupNamed("Runner")->Tiles[0].get(), kX * 1.2f, 6);
  ASSERT_FALSE(s.AtRest()) << "the drag's move is still under way";
  std::string error;
  ASSERT_TRUE(s.Apply(Move::Drag("Roller", "-z"), &error)) << error;
  const MoveList expected{Move::Drag("Runner", "+x"), Move::Drag("Roller", "-z")};
  EXPECT_EQ(session::MoveListText(s.Journal()), session::MoveListText(expected));
  const std::string played = s.StateKey();
  ExpectBoardConsistent();

  session::PlayHarness again;
  ASSERT_TRUE(again.LoadLevelFile(level).ok());
  ASSERT_TRUE(again.WaitUntilPlayable());
  for (const Move& m : expected) ASSERT_TRUE(again.session().Apply(m, &error)) << error;
  EXPECT_EQ(again.session().StateKey(), played);
}
