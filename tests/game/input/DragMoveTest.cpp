#include <gtest/gtest.h>

#include <string>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/Tween.h"
#include "game/core/AudioConfig.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MathHelper.h"
#include "game/input/TileTouchCollider.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/TileCheckedConnectorState.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::AudioConfig;

class DragMoveTest : public InputScenarioTest {
 protected:
  // The release frame carries the pointer's last position.
  void ReleaseAtViewport(engine::Vector2 viewport) {
    engine::Input::SetPointerPosition(play->ViewportToScreen(viewport));
    engine::Input::ReleasePointer(0);
    play->Step();
  }
  float X(const std::string& group) { return Tile(group)->transform().position().x; }
};

TEST_F(DragMoveTest, AReleaseWithinThreeHundredthsIsAClickThatTurnsTheRotator) {
  struct Case {
    float offset;  // viewport units between press and release
    bool turns;
  };
  for (const Case c : {Case{0.03f, true}, Case{0.031f, false}}) {
    SCOPED_TRACE(c.offset);
    Load("rotator");
    game::TileScript* rotator = Tile("Rot");
    const engine::Vector2 at = play->WorldToViewport(rotator->transform().position());
    play->PressViewport(at);
    audio->played.clear();
    ReleaseAtViewport({at.x, at.y + c.offset});
    play->StepSeconds(0.3f);
    const float turned = engine::Quaternion::Angle(Group("Rot")->transform().localRotation(),
                                                   engine::Quaternion::identity());
    EXPECT_NEAR(turned, c.turns ? 90.0f : 0.0f, 0.01f);
    // Only a drag end plays the release click.
    EXPECT_EQ(PlayedWith(AudioConfig::CLICK, 0.25f, 0.3f), !c.turns);
    EXPECT_EQ(PlayedWith(AudioConfig::VIRRA_ROTATE, 0.5f, 1), c.turns);
    EXPECT_FALSE(play->Manager()->isTileDrag);
  }
}

TEST_F(DragMoveTest, AHeldDragMovesCellAfterCellWhileThePointerLiesFarEnoughAhead) {
  struct Case {
    float pointerAhead;  // where the pointer rests, from the tile's start
    float cells;         // where the tile ends
  };
  // After two moves the pointer lies 0.65 or 0.75 ahead of the tile: only the latter goes on.
  for (const Case c : {Case{2.65f, 2}, Case{2.75f, 3}}) {
    SCOPED_TRACE(c.pointerAhead);
    Load("lane");
    const Vector3 start = Tile("T")->transform().position();
    PressOn(start);
    PointerTo(start);  // the drag's start point is taken on the first frame after the press
    PointerTo(start + Vector3(c.pointerAhead, 0, 0));  // the first move starts in this frame
    play->StepSeconds(0.1f);
    EXPECT_GT(X("T"), 0.1f);
    EXPECT_LT(X("T"), 0.99f);
    play->StepSeconds(0.15f);  // 0.25 s: the move took 0.21 s
    EXPECT_FLOAT_EQ(X("T"), 1);
    play->StepSeconds(0.05f);  // 0.30 s: still cooling down
    EXPECT_FLOAT_EQ(X("T"), 1);
    play->StepSeconds(0.1f);  // 0.40 s: the second move runs
    EXPECT_GT(X("T"), 1.1f);
    EXPECT_LT(X("T"), 1.99f);
    play->StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(X("T"), c.cells);
    EXPECT_EQ(Played(AudioConfig::MOVE_1_SIDE), static_cast<int>(c.cells));
    EXPECT_TRUE(play->Manager()->isTileDrag);
    Release();
    EXPECT_FALSE(play->Manager()->isTileDrag);
  }
}

// The pointer reaches its end in the first frame after the press (a quick flick, or one slow
// frame): the drag counts from where the pointer went down.
TEST_F(DragMoveTest, AFlickThatEndsWithinOneFrameStillMoves) {
  struct Case {
    const char* what;
    float holdSeconds;  // between the flick and the release
    float cells;
  };
  const Case cases[] = {
      {"released at once", 0, 1},
      {"held", 1, 2},  // 2.2 ahead: a second move once the first has ended
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load("lane");
    const Vector3 start = Tile("T")->transform().position();
    PressOn(start);
    PointerTo(start + Vector3(2.2f, 0, 0));
    play->StepSeconds(c.holdSeconds);
    Release();
    play->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(X("T"), c.cells);
    EXPECT_FALSE(play->Manager()->isTileDrag);
  }
}

TEST_F(DragMoveTest, ReversingAHeldDragLooksForADirectionAgainAndMovesBack) {
  Load("lane");
  const Vector3 start = Tile("T")->transform().position();
  PressOn(start);
  PointerTo(start);
  PointerTo(start + Vector3(1.2f, 0, 0));
  play->StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(X("T"), 1);
  PointerTo(start + Vector3(-0.5f, 0, 0));
  play->StepSeconds(0.6f);
  // Back one cell; then the pointer lies only 0.5 beyond the tile.
  EXPECT_FLOAT_EQ(X("T"), 0);
  EXPECT_EQ(Played(AudioConfig::MOVE_1_SIDE), 2);
  Release();
}

TEST_F(DragMoveTest, AReleaseDuringAMoveIsHandledWhenTheMoveEnds) {
  Load("lane");
  const Vector3 start = Tile("T")->transform().position();
  PressOn(start);
  PointerTo(start);
  PointerTo(start + Vector3(1, 0, 0));
  audio->played.clear();
  Release();
  game::TileGroupScript* group = Group("T");
  EXPECT_TRUE(group->handleMouseUpAfterAnimation);
  EXPECT_TRUE(play->Manager()->isTileDrag);
  EXPECT_FALSE(PlayedWith(AudioConfig::CLICK, 0.25f, 0.3f));
  play->StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(X("T"), 1);
  EXPECT_FALSE(group->handleMouseUpAfterAnimation);
  EXPECT_FALSE(group->draggedTile);
  EXPECT_TRUE(PlayedWith(AudioConfig::CLICK, 0.25f, 0.3f));
  EXPECT_FALSE(play->Manager()->isTileDrag);
  EXPECT_FALSE(Tile("T")->tileTouchCollider->didMoveGlobal);
}

TEST_F(DragMoveTest, TouchesAreRefusedWhileTheLevelAnimatesOrAPivotAreaTurns) {
  struct Case {
    const char* what;
    bool levelAnimation;
    int turningPivotAreas;
  };
  for (const Case c : {Case{"level animation", true, 0}, Case{"pivot area turning", false, 1}}) {
    SCOPED_TRACE(c.what);
    Load("lane");
    game::GameManagerScript* manager = play->Manager();
    manager->IsLevelAnimation = c.levelAnimation;
    manager->rotatingPivotAreasCounter = c.turningPivotAreas;
    audio->played.clear();
    play->DragTile(Tile("T"), {2, 0, 0}, 5);
    play->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(X("T"), 0);
    EXPECT_FALSE(manager->isTileDrag);
    EXPECT_EQ(Played(AudioConfig::CLICK), 0);
    EXPECT_FALSE(Place("Board", 1, 0)->isPossibleMove);
    manager->IsLevelAnimation = false;
    manager->rotatingPivotAreasCounter = 0;
  }
}

TEST_F(DragMoveTest, IceCarriesTheGroupOnAndNormalPlacesStopIt) {
  struct Case {
    const char* level;
    float cells;
    float seconds;  // the move's duration
  };
  // Place faces at 0.55, 1.55, 2.55: the tile starts 0.05 short of its cell.
  const Case cases[] = {
      {"ice", 3, 2.55f * 0.2f * 0.6f + 0.01f},  // slid across three ice places
      {"ice_then_normal", 2, 0.21f},            // ice, then a normal place: a plain 0.2 s move
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Load(c.level);
    engine::Transform& group = Group("T")->transform();
    group.SetPosition(group.position() - Vector3(0.05f, 0, 0));
    const Vector3 start = Tile("T")->transform().position();
    PressOn(start);
    PointerTo(start);
    PointerTo(start + Vector3(c.cells, 0, 0));  // the move starts in this frame
    // The start frame already advances the move by one step.
    play->StepSeconds(c.seconds - 0.04f);
    EXPECT_TRUE(engine::tween::IsTweening(&group)) << "arrived too early";
    play->StepSeconds(0.06f);
    EXPECT_FALSE(engine::tween::IsTweening(&group));
    EXPECT_FLOAT_EQ(X("T"), start.x + c.cells);
    EXPECT_TRUE(PlayedWith(AudioConfig::ICE_MOVE, 0.2f, 0.7f));
    EXPECT_EQ(Played(AudioConfig::MOVE_1_SIDE), 1);
    Release();
  }
}

// A solid blocker ("CollisionCollider") standing in the lane; its parent faces as given.
engine::GameObject* AddBlocker(Vector3 at, engine::Quaternion parentRotation) {
  engine::GameObject* parent = engine::GameObject::Create("Blocker");
  parent->transform().SetRotation(parentRotation);
  engine::GameObject* box = engine::GameObject::Create("BlockerCollider", &parent->transform());
  box->transform().SetPosition(at);
  box->SetTag(game::LayersAndTags::Tag::COLLISION_COLLIDER);
  box->AddComponent<engine::BoxCollider>()->size = {1, 1, 0.5f};
  return parent;
}

TEST_F(DragMoveTest, ABlockerWithinOneCellAheadStopsTheTile) {
  struct Case {
    float blockerAt;  // x of the blocker's centre; the tile stands at 0
    bool sameFacing;
    bool free;
  };
  const Case cases[] = {
      {1.5f, true, false},  // met at exactly 1.0
      {1.51f, true, true},  // met at 1.01
      {1.5f, false, true},  // a blocker of another face is no blocker here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.blockerAt << (c.sameFacing ? "" : " other face"));
    Load("lane");
    AddBlocker({c.blockerAt, 0, 0},
               c.sameFacing ? engine::Quaternion::identity() : engine::Quaternion::Euler(90, 0, 0));
    EXPECT_EQ(Tile("T")->IsFreeInDirection({1, 0, 0}), c.free);
  }
  // In play: the tile moves up to the blocker and no further.
  Load("lane");
  AddBlocker({3, 0, 0}, engine::Quaternion::identity());
  const Vector3 start = Tile("T")->transform().position();
  PressOn(start);
  PointerTo(start);
  PointerTo(start + Vector3(4, 0, 0));
  play->StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(X("T"), 2);
  Release();
}

// One tile in the middle of a board on each of the three faces the camera sees; a drag along
// each of the face's axes (as the pointer sees it) moves the tile one cell that way.
TEST_F(DragMoveTest, OnEveryFaceADragMovesAlongTheWorldAxisItPointsAt) {
  struct Case {
    const char* group;
    Vector3 offset;
  };
  const Case cases[] = {
      {"OnTop", {1, 0, 0}},    {"OnTop", {-1, 0, 0}},  {"OnTop", {0, 0, 1}},
      {"OnTop", {0, 0, -1}},   {"OnSide", {0, 1, 0}},  {"OnSide", {0, -1, 0}},
      {"OnSide", {0, 0, 1}},   {"OnSide", {0, 0, -1}}, {"OnFront", {1, 0, 0}},
      {"OnFront", {-1, 0, 0}}, {"OnFront", {0, 1, 0}}, {"OnFront", {0, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + " dragged by " + std::to_string(c.offset.x) + "," +
                 std::to_string(c.offset.y) + "," + std::to_string(c.offset.z));
    Load("faces");
    game::TileScript* tile = Tile(c.group);
    const Vector3 start = tile->transform().position();
    play->DragTile(tile, c.offset, 6);
    play->StepSeconds(0.4f);
    ExpectAt(tile->transform().position(), start + c.offset);
  }
}

// Two lasers face each other along the top row; the group "W" carries a wall on its right edge
// and moves up into the beam.
TEST_F(DragMoveTest, AWallMovedIntoABeamTakesDownTheLaserThatLookedAtIt) {
  Load("wall_beam");
  play->Manager()->CheckConnections(true);
  play->StepSeconds(1);
  game::FeatureSymbolScript* target =
      Tile("T")->GetComponentInChildren<game::FeatureSymbolScript>();
  game::FeatureSymbolScript* partner =
      Tile("P")->GetComponentInChildren<game::FeatureSymbolScript>();
  ASSERT_TRUE(target && partner);
  const engine::Vector3Int towardsWall = game::MathHelper::ToGridPosition({-1, 0, 0});
  game::TileCheckedConnectorState* record =
      target->tileCheckedConnectorStateDictionary.Get(towardsWall);
  ASSERT_TRUE(record);
  ASSERT_EQ(record->connectedTile.get(), partner) << "the beam must stand before the move";

  play->DragTile(Tile("W"), {0, 1, 0}, 6);
  play->StepSeconds(1);
  ExpectAt(Tile("W")->transform().position(), {2, 0, 0});
  record = target->tileCheckedConnectorStateDictionary.Get(towardsWall);
  ASSERT_TRUE(record);
  EXPECT_FALSE(record->connectedTile);
  EXPECT_FALSE(target->IsOk());
}

}  // namespace
}  // namespace tilefold_test
