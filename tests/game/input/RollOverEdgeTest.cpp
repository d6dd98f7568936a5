// A group dragged off the edge of the top face rolls over that edge onto the side face. The
// side face's first row lies one cell beyond the top face's last column, level with it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/AudioConfig.h"
#include "game/core/Enums.h"
#include "game/input/TileGroupGhost.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::AudioConfig;
using game::EDirection;

using RollOverEdgeTest = InputScenarioTest;

const Vector3 kOffTheEdge{1, 0, 0};

void ExpectOnGrid(Vector3 p, const std::string& what) {
  EXPECT_NEAR(p.x, std::round(p.x), 1e-3f) << what;
  EXPECT_NEAR(p.y, std::round(p.y), 1e-3f) << what;
  EXPECT_NEAR(p.z, std::round(p.z), 1e-3f) << what;
}

struct RollCase {
  const char* group;
  std::vector<Vector3> before;
  std::vector<Vector3> after;  // empty: the roll is refused
  std::vector<int> sideCells;  // the side face's columns (row 0) the tiles land on
};

class RollScenario : public RollOverEdgeTest {
 protected:
  // Press on the group's first tile, drag it past the top face's edge, let the move end.
  void DragOffTheEdge(const std::string& group) {
    const Vector3 start = Tile(group)->transform().position();
    PressOn(start);
    PointerTo(start);
    PointerTo(start + kOffTheEdge * 1.2f);
    play->StepSeconds(0.4f);
    Release();
    play->Step(2);
  }

  void ExpectStayedOnTop(const RollCase& c) {
    game::TileGroupScript* group = Group(c.group);
    for (size_t i = 0; i < c.before.size(); ++i) {
      game::TileScript* tile = Tile(c.group, static_cast<int>(i));
      ExpectAt(tile->transform().position(), c.before[i], "stays");
      EXPECT_EQ(tile->facingDirection, EDirection::Y_FRONT);
    }
    EXPECT_EQ(group->transform().parent(),
              engine::GameObject::Find("Top")->transform().Find("Tiles"));
  }
};

TEST_F(RollScenario, AGroupAtTheTopEdgeRollsOntoThePlacesOfTheSideFace) {
  const RollCase cases[] = {
      {"One", {{2, 1, 0}}, {{3, 1, 0}}, {3}},
      {"Pair", {{2, 1, -2}, {2, 1, -3}}, {{3, 1, -2}, {3, 1, -3}}, {1, 0}},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.group);
    Load("roll");
    for (size_t i = 0; i < c.before.size(); ++i)
      ExpectAt(Tile(c.group, static_cast<int>(i))->transform().position(), c.before[i]);

    // Planning marks the side place ahead of the first tile as a roll target whose ghost
    // already faces the side face's way.
    PressOn(c.before[0]);
    game::MovePlaceTile* target = Place("Side", c.sideCells[0], 0);
    ASSERT_TRUE(target->rotationGhostGroup);
    EXPECT_TRUE(target->isRotation && target->isPossibleMove);
    ExpectAt(target->rotationGhostGroup->transform().forward(), {-1, 0, 0}, "ghost facing");
    Release();
    play->Step(2);
    audio->played.clear();

    DragOffTheEdge(c.group);
    game::TileGroupScript* group = Group(c.group);
    for (size_t i = 0; i < c.after.size(); ++i) {
      game::TileScript* tile = Tile(c.group, static_cast<int>(i));
      const Vector3 p = tile->transform().position();
      ExpectAt(p, c.after[i], "rolled");
      ExpectOnGrid(p, "snapped");
      EXPECT_EQ(tile->GetMoveTileUnder(), Place("Side", c.sideCells[i], 0));
      ExpectAt(tile->transform().forward(), {-1, 0, 0}, "faces the side face's way");
      EXPECT_EQ(tile->facingDirection, EDirection::X_FRONT);
    }
    EXPECT_EQ(group->transform().parent(),
              engine::GameObject::Find("Side")->transform().Find("Tiles"));
    EXPECT_FALSE(play->Manager()->isTileDrag);
    EXPECT_TRUE(PlayedWith(AudioConfig::ROTATE, 1, 0.5f));
    ExpectBoardConsistent();
  }
}

// Once rolled, the tile is dragged as a tile of the side face: the held pointer going down the
// screen moves it down that face.
TEST_F(RollScenario, AfterARollTheHeldDragGoesOnDownTheSideFace) {
  Load("roll");
  game::TileScript* tile = Tile("One");
  const Vector3 start = tile->transform().position();
  PressOn(start);
  PointerTo(start);
  PointerTo(start + kOffTheEdge * 1.2f);
  play->StepSeconds(0.4f);
  ExpectAt(tile->transform().position(), {3, 1, 0}, "rolled");
  EXPECT_EQ(tile->facingDirection, EDirection::X_FRONT) << "read as a side-face tile mid-drag";

  PointerTo({3, -0.2f, 0});
  play->StepSeconds(0.4f);
  Release();
  play->Step(2);
  ExpectAt(tile->transform().position(), {3, 0, 0}, "one place down the side face");
  EXPECT_EQ(tile->GetMoveTileUnder(), Place("Side", 3, 1));
}

// The One's place ahead on the side face is missing; one of the Pair's is taken by a tile.
TEST_F(RollScenario, ARollIsRefusedWhenAPlaceAheadOnTheSideFaceIsMissingOrTaken) {
  const RollCase cases[] = {
      {"One", {{2, 1, 0}}, {}, {}},
      {"Pair", {{2, 1, -2}, {2, 1, -3}}, {}, {}},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.group);
    Load("roll_refused");
    DragOffTheEdge(c.group);
    ExpectStayedOnTop(c);
    ExpectAt(Tile("Block")->transform().position(), {3, 1, -2}, "the blocker stays");
    EXPECT_EQ(Played(AudioConfig::MOVE_1_SIDE), 0);
    EXPECT_EQ(Played(AudioConfig::ROTATE), 0);
    for (game::MovePlaceTile* place : play->Places()) EXPECT_FALSE(place->rotationGhostGroup);
    EXPECT_FALSE(play->Manager()->isTileDrag);
    ExpectBoardConsistent();
  }
}

}  // namespace
}  // namespace tilefold_test
