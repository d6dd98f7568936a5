// A group dragged off the edge of a face rolls over that edge onto the next face, whose first
// row lies one cell beyond the edge, level with the face the group leaves.
#include <gtest/gtest.h>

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

struct Cell {
  int col, row;
};

struct RollCase {
  const char* group;
  Vector3 drag;  // world offset of the pointer from the first tile
  std::vector<Vector3> before;
  std::vector<Vector3> after;
  const char* board;  // the face the tiles land on, on these cells
  std::vector<Cell> cells;
  Vector3 forward;
  EDirection facing;
};

class RollScenario : public RollOverEdgeTest {
 protected:
  // Press on the group's first tile, drag it past the edge of its face, let the move end.
  void DragOffTheEdge(const std::string& group, Vector3 drag = kOffTheEdge) {
    const Vector3 start = Tile(group)->transform().position();
    PressOn(start);
    PointerTo(start);
    PointerTo(start + drag * 1.2f);
    play->StepSeconds(0.4f);
    Release();
    play->Step(2);
  }
};

// One and Pair lie at the top face's +x edge, Pair along it; Up lies at the front face's top
// edge, below the top face's last row.
TEST_F(RollScenario, AGroupAtAnEdgeRollsOntoThePlacesOfTheNextFace) {
  const RollCase cases[] = {
      {"One",
       kOffTheEdge,
       {{2, 1, 0}},
       {{3, 1, 0}},
       "Side",
       {{3, 0}},
       {-1, 0, 0},
       EDirection::X_FRONT},
      {"Pair",
       kOffTheEdge,
       {{2, 1, -2}, {2, 1, -3}},
       {{3, 1, -2}, {3, 1, -3}},
       "Side",
       {{1, 0}, {0, 0}},
       {-1, 0, 0},
       EDirection::X_FRONT},
      {"Up",
       {0, 1, 0},
       {{0, 0, -3}},
       {{0, 1, -3}},
       "Top",
       {{0, 3}},
       {0, -1, 0},
       EDirection::Y_FRONT},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.group);
    Load("roll");
    for (size_t i = 0; i < c.before.size(); ++i)
      ExpectAt(Tile(c.group, static_cast<int>(i))->transform().position(), c.before[i]);

    // Planning marks the place ahead of the first tile as a roll target whose ghost already
    // faces the next face's way.
    PressOn(c.before[0]);
    game::MovePlaceTile* target = Place(c.board, c.cells[0].col, c.cells[0].row);
    ASSERT_TRUE(target->rotationGhostGroup);
    EXPECT_TRUE(target->isRotation && target->isPossibleMove);
    ExpectAt(target->rotationGhostGroup->transform().forward(), c.forward, "ghost facing");
    Release();
    play->Step(2);
    audio->played.clear();

    DragOffTheEdge(c.group, c.drag);
    game::TileGroupScript* group = Group(c.group);
    for (size_t i = 0; i < c.after.size(); ++i) {
      game::TileScript* tile = Tile(c.group, static_cast<int>(i));
      const Vector3 p = tile->transform().position();
      ExpectAt(p, c.after[i], "rolled and snapped to the grid");
      EXPECT_EQ(tile->GetMoveTileUnder(), Place(c.board, c.cells[i].col, c.cells[i].row));
      ExpectAt(tile->transform().forward(), c.forward, "faces the next face's way");
      EXPECT_EQ(tile->facingDirection, c.facing);
    }
    EXPECT_EQ(group->transform().parent(),
              engine::GameObject::Find(c.board)->transform().Find("Tiles"));
    EXPECT_FALSE(play->Manager()->isTileDrag);
    EXPECT_TRUE(PlayedWith(AudioConfig::ROTATE, 1, 0.5f));
    ExpectBoardConsistent();
  }
}

// Once rolled, the group is dragged as a group of the side face, from where the pointer is
// then: the pointer lying far past the edge does not carry it along the side face, and the
// held pointer going down the screen moves it down that face.
TEST_F(RollScenario, AfterARollTheHeldDragIsReadAfreshOnTheSideFace) {
  Load("roll");
  game::TileScript* first = Tile("Pair", 0);
  game::TileScript* second = Tile("Pair", 1);
  const Vector3 start = first->transform().position();
  const Vector3 farPastTheEdge = start + kOffTheEdge * 2.4f;
  PressOn(start);
  PointerTo(start);
  PointerTo(farPastTheEdge);
  play->StepSeconds(0.5f);
  ExpectAt(first->transform().position(), {3, 1, -2}, "rolled, and no farther");
  ExpectAt(second->transform().position(), {3, 1, -3}, "rolled, and no farther");
  EXPECT_EQ(first->facingDirection, EDirection::X_FRONT) << "read as a side-face tile mid-drag";

  PointerTo(farPastTheEdge + Vector3(0, -1.5f, 0));
  play->StepSeconds(0.5f);
  Release();
  play->Step(2);
  ExpectAt(first->transform().position(), {3, 0, -2}, "one place down the side face");
  ExpectAt(second->transform().position(), {3, 0, -3}, "one place down the side face");
  EXPECT_EQ(first->GetMoveTileUnder(), Place("Side", 1, 1));
}

// The One's place ahead on the side face is missing; one of the Pair's is taken by a tile.
TEST_F(RollScenario, ARollIsRefusedWhenAPlaceAheadOnTheSideFaceIsMissingOrTaken) {
  struct Case {
    const char* group;
    std::vector<Vector3> at;
  };
  const Case cases[] = {
      {"One", {{2, 1, 0}}},
      {"Pair", {{2, 1, -2}, {2, 1, -3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    Load("roll_refused");
    DragOffTheEdge(c.group);
    for (size_t i = 0; i < c.at.size(); ++i) {
      game::TileScript* tile = Tile(c.group, static_cast<int>(i));
      ExpectAt(tile->transform().position(), c.at[i], "stays");
      EXPECT_EQ(tile->facingDirection, EDirection::Y_FRONT);
    }
    EXPECT_EQ(Group(c.group)->transform().parent(),
              engine::GameObject::Find("Top")->transform().Find("Tiles"));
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
