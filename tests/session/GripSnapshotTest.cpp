// The character's grip is part of the board: the state key tells a gripping character from a
// released one, a snapshot brings back what each hand holds, and a grip taken back from a
// snapshot lets go as one made by a click.
#include <gtest/gtest.h>

#include <string>

#include "content/BoardCheck.h"
#include "engine/Math.h"
#include "game/input/TileTouchCollider.h"
#include "game/tiles/HandScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "game/tiles/TileTwistTest.h"
#include "session/Session.h"
#include "session/Targets.h"
#include "tests/TestData.h"

namespace {

using session::Move;

// Hero reaches right to the unmovable Box (and up to nothing).
const std::string kLevel = tests::DataPath("/levels/hands_grip.json");

struct Grip {
  game::TileScript* hero;
  game::TileGroupScript* box;
};

Grip Find() {
  return {session::GroupNamed("Hero")->Tiles[0].get(), session::GroupNamed("Box")};
}

void ExpectGripped(const Grip& g, bool gripped) {
  EXPECT_EQ(g.hero->isHandsConnected, gripped);
  EXPECT_EQ(g.box->connectedGroups.size(), gripped ? 1u : 0u);
  EXPECT_EQ(g.hero->TileGroupParent->connectedGroups.size(), gripped ? 1u : 0u);
  const game::TileTouchCollider* box = g.box->Tiles[0]->tileTouchCollider.get();
  EXPECT_EQ(box->isUnmovable, !gripped);
  EXPECT_EQ(box->handConnectedCounter, gripped ? 1 : 0);
  game::HandScript* hand = g.hero->hands[0].get();
  EXPECT_EQ(hand->isConnected, gripped);
  EXPECT_EQ(hand->heldGroups.size(), gripped ? 1u : 0u);
  // The body and the hand show it at once.
  const game::TileTwistTest* body = g.hero->tileTwistTest.get();
  EXPECT_EQ(body->isChwytakEngaged, gripped);
  EXPECT_NEAR(body->melt->amount, gripped ? game::TileTwistTest::kSwollenMelt : 0, 1e-3f);
  EXPECT_NEAR(hand->transform().parent()->localScale().x,
              gripped ? game::HandScript::kReachedLength : 1, 1e-3f);
}

TEST(GripSnapshots, AGripComesBackWithItsSnapshotAndLetsGoAsOneMadeByAClick) {
  session::Session s;
  ASSERT_TRUE(s.StartFile(kLevel).ok());
  ASSERT_TRUE(s.WaitUntilPlayable());
  std::string error;
  const session::Snapshot released = s.TakeSnapshot(&error);
  ASSERT_TRUE(released.valid()) << error;

  // The click's grip is there as soon as the move is over: no animation to wait for.
  ASSERT_TRUE(s.Apply(Move::Click("Hero"), &error)) << error;
  const session::Snapshot gripped = s.TakeSnapshot(&error);
  ASSERT_TRUE(gripped.valid()) << error;
  EXPECT_NE(gripped.key(), released.key());
  EXPECT_NE(gripped.key().find("connected=1 holds=Box;drag:Box/Tile_2_1;"), std::string::npos)
      << gripped.key();

  // Letting go gives the board it started from.
  ASSERT_TRUE(s.Apply(Move::Click("Hero"), &error)) << error;
  EXPECT_EQ(s.StateKey(), released.key());

  ASSERT_TRUE(s.Restore(gripped, &error)) << error;
  EXPECT_EQ(s.StateKey(), gripped.key());
  ExpectGripped(Find(), true);
  ASSERT_TRUE(s.Apply(Move::Drag("Hero", "-z"), &error)) << error;
  EXPECT_NEAR(Find().box->Tiles[0]->transform().position().z, -2, 1e-3f) << "moved together";

  ASSERT_TRUE(s.Restore(gripped, &error)) << error;
  ASSERT_TRUE(s.Apply(Move::Click("Hero"), &error)) << error;
  EXPECT_EQ(s.StateKey(), released.key()) << "a restored grip lets go of what it held";

  ASSERT_TRUE(s.Restore(gripped, &error)) << error;
  ASSERT_TRUE(s.Restore(released, &error)) << error;
  ExpectGripped(Find(), false);
  EXPECT_TRUE(content::CheckBoard().empty());
}

}  // namespace
