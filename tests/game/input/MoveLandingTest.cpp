// Every kind of move lands each tile of the moved group on a free place of its face: never on
// another group's tile, never on a blocker, never off the board.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/AudioConfig.h"
#include "game/networks/PlaneAreaScript.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using game::AudioConfig;

class MoveLandingTest : public InputScenarioTest {
 protected:
  // Press on the group's first tile, drag the pointer `offset` away and hold it there.
  void DragAndHold(const std::string& group, Vector3 offset, float seconds) {
    const Vector3 start = Tile(group)->transform().position();
    PressOn(start);
    PointerTo(start);
    PointerTo(start + offset);
    play->StepSeconds(seconds);
  }
  void ReleaseAndSettle() {
    Release();
    play->StepSeconds(0.5f);
  }

  std::vector<Vector3> Positions(const std::string& group) {
    std::vector<Vector3> result;
    for (const engine::Ref<game::TileScript>& tile : Group(group)->Tiles)
      result.push_back(tile->transform().position());
    return result;
  }
  void ExpectPositions(const std::string& group, const std::vector<Vector3>& expected) {
    const std::vector<Vector3> now = Positions(group);
    ASSERT_EQ(now.size(), expected.size());
    for (size_t i = 0; i < now.size(); ++i)
      ExpectAt(now[i], expected[i], group + " tile " + std::to_string(i));
  }
};

// A pair on ice whose lower lane is blocked two cells ahead (by a stationary tile, or by a
// blocker) while its upper lane runs on; a single tile on ice with a blocker three cells ahead.
TEST_F(MoveLandingTest, AnIceSlideStopsWhereItsFirstTileMustStop) {
  struct Case {
    const char* group;
    std::vector<Vector3> after;  // once the first move has ended
  };
  const Case cases[] = {
      {"PairByTile", {{1, 0, 0}, {1, -1, 0}}},
      {"PairByBlocker", {{1, -3, 0}, {1, -4, 0}}},
      {"Slider", {{2, -6, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    Load("ice_lanes");
    // The first move ends before 0.3 s; a second one could not start before 0.32 s.
    DragAndHold(c.group, {3.2f, 0, 0}, 0.28f);
    ExpectPositions(c.group, c.after);
    ReleaseAndSettle();
    ExpectBoardConsistent();
  }
}

// The pair's lower lane has a blocker right ahead: the pair may swing about its upper tile,
// never slide its lower tile onto the blocker.
TEST_F(MoveLandingTest, APairPassingABlockerInOneLaneNeverPutsATileOnIt) {
  Load("blockers");
  DragAndHold("Pair", {1.2f, 0, 0}, 0.4f);
  for (const Vector3& p : Positions("Pair")) EXPECT_FALSE(p == Vector3(1, -1, 0));
  ReleaseAndSettle();
  ExpectBoardConsistent();
}

// A quarter turn of "Rot" about its first tile would put its second tile on one of the two
// blockers above and below that tile.
TEST_F(MoveLandingTest, ARotableTurnOntoABlockerIsRefused) {
  Load("blockers");
  const Quaternion start = Group("Rot")->transform().rotation();
  const std::vector<Vector3> before = Positions("Rot");
  play->ClickTile(Tile("Rot"));
  play->StepSeconds(0.4f);
  EXPECT_NEAR(Quaternion::Angle(Group("Rot")->transform().rotation(), start), 0, 0.01f);
  ExpectPositions("Rot", before);
  EXPECT_EQ(Played(AudioConfig::VIRRA_ROTATE), 0);
  EXPECT_FALSE(play->Manager()->isTileDrag);
}

// Two single tiles at the top face's edge; the side-face cell beyond holds a blocker for one
// of them and is free for the other.
TEST_F(MoveLandingTest, ARollOntoABlockerIsRefused) {
  struct Case {
    const char* group;
    Vector3 after;
  };
  const Case cases[] = {
      {"OntoBlocker", {2, 0.5f, 0}},
      {"OntoFree", {2.5f, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    Load("blocker_roll");
    DragAndHold(c.group, {1.2f, 0, 0}, 0.4f);
    ReleaseAndSettle();
    ExpectPositions(c.group, {c.after});
    ExpectBoardConsistent();
  }
}

// "holes": the U's inner cell, between its arms, has no place; a move right would hang its
// left arm over the hole, a move of two cells would carry its right arm off the board.
// "post": the hook on a top face seen at an angle; a move right would put its first tile onto
// the post, while the places under its other tiles lie nearer to the camera than the post.
TEST_F(MoveLandingTest, AStraightMoveNeedsAFreePlaceUnderEveryTile) {
  struct Case {
    const char* level;
    const char* group;
    int tile;  // the tile pressed
  };
  const Case cases[] = {
      {"holes", "U", 0},
      {"holes", "U", 4},
      {"post", "Hook", 0},
      {"post", "Hook", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " tile " + std::to_string(c.tile));
    Load(c.level);
    const std::vector<Vector3> before = Positions(c.group);
    const Vector3 start = Tile(c.group, c.tile)->transform().position();
    PressOn(start);
    PointerTo(start);
    PointerTo(start + Vector3(1.2f, 0, 0));
    play->StepSeconds(0.6f);
    ReleaseAndSettle();
    ExpectPositions(c.group, before);
    EXPECT_EQ(Played(AudioConfig::MOVE_1_SIDE), 0);
    ExpectBoardConsistent();
  }
}

// The button stands at the end of its three-cell board; a quarter turn about it would carry the
// circle onto a stationary tile of the board above or below.
TEST_F(MoveLandingTest, APlaneButtonTurnThatWouldCarryATileOntoAnotherTileIsRefused) {
  Load("button_shore");
  game::PlaneAreaScript* board =
      engine::GameObject::Find("Turntable")->GetComponent<game::PlaneAreaScript>();
  const Quaternion start = board->transform().rotation();
  play->ClickTile(Tile("Button"));
  play->StepSeconds(1);
  EXPECT_NEAR(Quaternion::Angle(board->transform().rotation(), start), 0, 0.01f);
  ExpectPositions("Circle", {{1, 0, 0}});
  EXPECT_EQ(Played(AudioConfig::VIRRA_PLANE_ROTATOR), 0);
  EXPECT_TRUE(PlayedWith(AudioConfig::CLICK, 0.25f, 0.3f));
  EXPECT_FALSE(play->Manager()->isTileDrag);
}

}  // namespace
}  // namespace tilefold_test
