// Exploring every board a level reaches: dead ends are found with the shortest way into them,
// and the board is left as it was.
#include <gtest/gtest.h>

#include <string>

#include "session/Explore.h"
#include "session/Session.h"
#include "tests/TestData.h"

namespace {

using session::Session;

void StartPlayable(Session& s, const std::string& file) {
  const content::LoadResult r = s.StartFile(tests::DataPath("/levels/") + file);
  ASSERT_TRUE(r.ok()) << r.Message();
  ASSERT_TRUE(s.WaitUntilPlayable());
}

// explore_trap: the circle must stop on the ice beside its partner, which it can only do
// coming straight down; slid to either end of the ice it can never leave the lane again.
TEST(Explore, FindsTheBoardsThatCanNoLongerBeFinishedAndTheShortestWayIn) {
  Session s;
  StartPlayable(s, "explore_trap.json");
  const std::string before = s.StateKey();
  const session::ExploreResult r = session::Explore(s);
  ASSERT_TRUE(r.complete) << r.message;
  EXPECT_EQ(r.deadEnds, 2) << r.message;  // the circle at either end of the lane
  ASSERT_EQ(r.toDeadEnd.size(), 3u) << session::MoveListText(r.toDeadEnd);
  EXPECT_EQ(s.StateKey(), before);
  for (const session::Move& m : r.toDeadEnd) ASSERT_TRUE(s.Apply(m)) << m.ToString();
  EXPECT_FALSE(s.Finished());
  // Nothing from there finishes: the nearest dead end really is one.
  const session::ExploreResult from = session::Explore(s);
  ASSERT_TRUE(from.complete);
  EXPECT_EQ(from.deadEnds, from.boards);
}

// The same board on normal places: the circle can always walk back.
TEST(Explore, ALevelWithoutTrapsHasNoDeadEndsAndALimitStopsTheSearch) {
  Session s;
  StartPlayable(s, "explore_free.json");
  const session::ExploreResult all = session::Explore(s);
  ASSERT_TRUE(all.complete) << all.message;
  EXPECT_EQ(all.deadEnds, 0) << session::MoveListText(all.toDeadEnd);
  EXPECT_TRUE(all.toDeadEnd.empty());
  const session::ExploreResult cut = session::Explore(s, 1);
  EXPECT_FALSE(cut.complete);
  EXPECT_NE(cut.message.find("limit of 1 boards"), std::string::npos) << cut.message;
}

// explore_roll: the seeker rolls from the front face onto the top and back; the moves it has
// depend on the face it is on, so each board's moves are listed with that board shown (listed
// from the board before, its climb onto the top looked like a dead end).
TEST(Explore, ListsEachBoardsOwnMovesAcrossAFoldedBoard) {
  Session s;
  StartPlayable(s, "explore_roll.json");
  const session::ExploreResult r = session::Explore(s);
  ASSERT_TRUE(r.complete) << r.message;
  EXPECT_EQ(r.deadEnds, 0) << session::MoveListText(r.toDeadEnd);
}

}  // namespace
