#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/AudioConfig.h"
#include "game/input/TileGroupGhost.h"
#include "game/networks/PlaneAreaScript.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using game::AudioConfig;

using GroupTurnTest = InputScenarioTest;

int RotationGhostsInScene() {
  int count = 0;
  engine::GameObject::VisitAll(true, [&](const engine::GameObject& g) {
    if (g.name().rfind("rotation ghost ", 0) == 0 && g.GetComponent<game::TileGroupGhost>())
      ++count;
    return true;
  });
  return count;
}

// Pair A (left) and B (right) on the bottom row; B's upper neighbour is another group's tile.
TEST_F(GroupTurnTest, APairBlockedOnOneTileSwingsAboutTheFreeOne) {
  Load("swing");
  game::TileScript* a = Tile("Pair", 0);
  game::TileScript* b = Tile("Pair", 1);
  const Vector3 start = a->transform().position();
  ExpectAt(start, {0, -2, 0});

  PressOn(start);
  // Planning offers the swing: A one cell up, B turned a quarter about A's new cell.
  EXPECT_EQ(RotationGhostsInScene(), 1);
  game::MovePlaceTile* pivotPlace = Place("Board", 0, 1);
  ASSERT_TRUE(pivotPlace->rotationGhostGroup);
  EXPECT_TRUE(pivotPlace->isRotation);
  EXPECT_EQ(pivotPlace->rotationDirectionSign, -1);  // a clockwise quarter
  EXPECT_TRUE(Place("Board", 0, 2)->isPossibleMove);
  EXPECT_FALSE(Place("Board", 0, 0)->isPossibleMove);

  PointerTo(start);
  PointerTo(start + Vector3(0, 1.4f, 0));
  EXPECT_TRUE(engine::GameObject::Find("pivot")) << "the group turns under a pivot object";
  play->StepSeconds(0.4f);
  Release();

  ExpectAt(a->transform().position(), {0, -1, 0}, "A one cell up");
  ExpectAt(b->transform().position(), {0, -2, 0}, "B swung below A");
  EXPECT_NEAR(Quaternion::Angle(Group("Pair")->transform().rotation(),
                                Quaternion::AngleAxis(-90, Vector3::forward())),
              0, 0.01f);
  EXPECT_EQ(
      Group("Pair")->transform().parent(),
      &engine::GameObject::Find("Board")->transform().Find("Tiles")->gameObject().transform());
  EXPECT_EQ(RotationGhostsInScene(), 0);
  EXPECT_TRUE(PlayedWith(AudioConfig::ROTATE, 1, 0.5f));
}

// A rotator tile, and a plain tile of mobility UNMOVABLE_ROTABLE, turn their group on a click.
// A ghost of the pair, shifted over the board: free only over two places and no other group.
TEST_F(GroupTurnTest, AGhostPoseIsFreeOnlyOverOnePlacePerTileAndNoOtherGroup) {
  Load("swing");
  game::TileGroupScript* pair = Group("Pair");
  engine::GameObject* object = engine::GameObject::Create("ghost under test");
  object->transform().SetPosition(pair->transform().position());
  object->transform().SetRotation(pair->transform().rotation());
  auto* ghost = object->AddComponent<game::TileGroupGhost>();
  ghost->CreateGhostFrom(pair->Tiles, false, nullptr);
  ASSERT_EQ(ghost->tiles.size(), 2u);

  struct Case {
    Vector3 shift;
    bool collides;
  };
  const Case cases[] = {
      {{0, 0, 0}, false},  // where the pair stands
      {{0, 1, 0}, true},   // the right probe meets the other group's tile
      {{1, 0, 0}, true},   // the right probe hangs over no place
      {{-1, 0, 0}, true},
  };
  const Vector3 home = pair->transform().position();
  for (const Case& c : cases) {
    object->transform().SetPosition(home + c.shift);
    EXPECT_EQ(ghost->IsCollisionWithOtherTile(pair), c.collides) << c.shift;
  }
  object->transform().SetPosition(home);

  // No place at the pivot: nothing is marked.
  EXPECT_TRUE(ghost->GetMoveTilesUnderTiles({0, 1, 0}, home, {5, 5, 0}, 1, {}).empty());
  EXPECT_FALSE(Place("Board", 0, 2)->rotationGhostGroup);

  // Distances count from the reference point in whole cells, plus one: 1.04 gives 2, 2.04 gives 3.
  const std::vector<game::MovePlaceTile*> places =
      ghost->GetMoveTilesUnderTiles({0, 1, 0}, {-1.04f, -2, 0}, {0, -2, 0}, -1, {});
  ASSERT_EQ(places.size(), 2u);
  game::MovePlaceTile* pivot = Place("Board", 0, 2);
  EXPECT_EQ(pivot->LastDetectedDistance, 2);
  EXPECT_EQ(Place("Board", 1, 2)->LastDetectedDistance, 3);
  EXPECT_EQ(pivot->rotationGhostGroup.get(), ghost);
  EXPECT_TRUE(pivot->isRotation && pivot->useRotatorGhost);
  EXPECT_EQ(pivot->rotationDirectionSign, -1);
  EXPECT_FALSE(Place("Board", 1, 2)->rotationGhostGroup);
  play->Manager()->DisableHighlightMovePositions(false);
  engine::DestroyImmediate(object);
}

TEST_F(GroupTurnTest, AClickTurnsARotatingGroupAQuarterAndFourClicksRestoreIt) {
  for (const char* level : {"rotator", "rotable"}) {
    SCOPED_TRACE(level);
    Load(level);
    game::TileGroupScript* group = Group("Rot");
    game::TileScript* rotator = Tile("Rot", 0);
    game::TileScript* other = Tile("Rot", 1);
    const Quaternion startRotation = group->transform().rotation();
    const Vector3 otherStart = other->transform().position();
    const Vector3 afterClick[] = {{1, 0, 0}, {0, -1, 0}, {1, -2, 0}, otherStart};
    for (int click = 0; click < 4; ++click) {
      SCOPED_TRACE(click);
      play->ClickTile(rotator);
      // The action stays open until the turn has ended.
      EXPECT_TRUE(play->Manager()->isTileDrag);
      play->StepSeconds(0.25f);
      EXPECT_FALSE(play->Manager()->isTileDrag);
      ExpectAt(other->transform().position(), afterClick[click]);
      ExpectAt(rotator->transform().position(), {1, -1, 0});
      EXPECT_NEAR(Quaternion::Angle(group->transform().rotation(), startRotation),
                  click == 1 ? 180.0f : (click == 3 ? 0.0f : 90.0f), 0.05f);
    }
    EXPECT_EQ(Played(AudioConfig::VIRRA_ROTATE), 4);
  }
}

TEST_F(GroupTurnTest, AGroupThatOnlyTakesClicksIsNeverDragged) {
  Load("rotable");
  play->DragTile(Tile("Rot", 1), {-2, 0, 0}, 8);
  play->StepSeconds(0.5f);
  ExpectAt(Tile("Rot", 1)->transform().position(), {2, -1, 0});
  EXPECT_EQ(Played(AudioConfig::MOVE_1_SIDE), 0);
}

TEST_F(GroupTurnTest, APlaneButtonTurnsEveryGroupOfItsBoardAndRestoresTheParents) {
  Load("button");
  engine::GameObject* board = engine::GameObject::Find("Board");
  engine::Transform* boardParent = board->transform().parent();
  engine::Transform* tiles = board->transform().Find("Tiles");
  const Vector3 away = Tile("Away")->transform().position();

  play->ClickTile(Tile("Button"));
  EXPECT_TRUE(play->Manager()->isTileDrag);
  play->StepSeconds(0.2f);
  // Mid-turn the board hangs under the button's group.
  EXPECT_EQ(board->transform().parent(), &Group("Button")->transform());
  play->StepSeconds(0.3f);

  EXPECT_FALSE(play->Manager()->isTileDrag);
  EXPECT_EQ(board->transform().parent(), boardParent);
  EXPECT_EQ(Group("Button")->transform().parent(), tiles);
  EXPECT_EQ(Group("Other")->transform().parent(), tiles);
  // A quarter turn about the button at (1, -1).
  ExpectAt(Tile("Button")->transform().position(), {1, -1, 0});
  ExpectAt(Tile("Other")->transform().position(), {1, 0, 0});
  ExpectAt(Tile("Corner")->transform().position(), {0, -2, 0});
  ExpectAt(Tile("Away")->transform().position(), away, "another board stays");
  EXPECT_TRUE(PlayedWith(AudioConfig::VIRRA_PLANE_ROTATOR, 0.5f, 1));
}

// The character's group "Bent" lies over the edge between the top and the right face; its fold
// runs along z. On the right face a stationary tile stands at its -z side.
TEST_F(GroupTurnTest, ABentCharacterGroupOnlySlidesAlongItsFold) {
  Load("bent");
  struct Case {
    const char* group;
    Vector3 direction;
    bool canMove;
  };
  const Case cases[] = {
      {"Bent", {0, 0, 1}, true},    // along the fold, a place ahead on both faces
      {"Bent", {0, 0, -1}, false},  // along the fold, but the right-face tile is blocked
      {"Bent", {-1, 0, 0}, false},  // across the fold: the right-face tile has nowhere to go
      {"Bent", {0, -1, 0}, false},
      {"Flat", {-1, 0, 0}, true},  // a flat pair is never held back, even off the board
      {"Flat", {0, 0, 1}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Group(c.group)->CanMoveChwytak(c.direction), c.canMove)
        << c.group << " towards " << c.direction;
  }
}

}  // namespace
}  // namespace tilefold_test
