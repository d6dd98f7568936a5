// Quarter turns of a group: rotator clicks, plane-rotator buttons, and the swings and rolls of
// a drag around a temporary pivot.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Tween.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MathHelper.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileGroupGhost.h"
#include "game/input/TileTouchCollider.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kRotatorTurnTime = 0.2f;
constexpr float kButtonLiftTime = 0.06f;
constexpr float kButtonTurnTime = 0.29f;
constexpr float kButtonLift = 0.2f;

// A quarter turn about the local z axis, the axis the tiles face.
Quaternion QuarterTurn(float degrees = 90) {
  return Quaternion::AngleAxis(degrees, Vector3::forward());
}

// The board a plane-rotator button stands on.
PlaneAreaScript* PlaneAreaUnder(TileTouchCollider* button) {
  TileScript* tile = button ? button->TileParent.get() : nullptr;
  MovePlaceTile* place = tile ? tile->GetMoveTileUnder() : nullptr;
  return place ? place->GetPlaneArea() : nullptr;
}

}  // namespace

void TileGroupScript::BreakConnectionsForRotator() {
  for (const engine::Ref<TileScript>& tile : Tiles)
    if (tile) tile->BreakConnectionsOnMove(true);
}

bool TileGroupScript::CanRotateByRotator() {
  // Without a camera no place can be looked up: the turn goes ahead unchecked.
  if (!engine::Camera::main()) return true;
  engine::Transform& t = transform();
  const Quaternion r = t.localRotation();
  // Tried in the pose the turn ends in, the way a drag's swing is; linked groups hang under
  // this one and land with it.
  t.SetLocalRotation(r * QuarterTurn());
  bool free = true;
  for (TileGroupScript* group : GetComponentsInChildren<TileGroupScript>())
    if (group->IsCollisionWithOtherTile(group)) free = false;
  t.SetLocalRotation(r);
  return free;
}

void TileGroupScript::RotateByRotator(TileTouchCollider* callingTouchColliderIn) {
  if (!CanRotateByRotator()) {
    // A tile would land off the board or on another tile: close the action, nothing turns.
    if (callingTouchColliderIn) {
      UngroupAfterAction(callingTouchColliderIn);
    } else if (GameManagerScript* manager = GameManagerScript::Get()) {
      manager->SetIsTileDrag(false);
    }
    return;
  }
  // A turn carries the tiles away from their partners as a move does.
  BreakConnectionsForRotator();
  engine::Transform& t = transform();
  const Quaternion r = t.localRotation();
  const Quaternion target = r * QuarterTurn();
  // Connector masks must be known for the orientation the turn ends in.
  t.SetLocalRotation(target);
  for (const engine::Ref<TileScript>& tile : Tiles)
    if (tile) tile->TrySetConnectorInvisibleMaskOnRotation();
  t.SetLocalRotation(r);

  engine::Ref<TileGroupScript> self(this);
  engine::Ref<TileTouchCollider> caller(callingTouchColliderIn);
  engine::tween::LocalRotate(t, target, kRotatorTurnTime).OnComplete([self, caller] {
    if (self) self->OnRotatorRotationComplete(caller.get());
  });
}

void TileGroupScript::OnRotatorRotationComplete(TileTouchCollider* callingTouchColliderIn) {
  ResetTileVectorsAfterRotation();
  LookForBlockedTilesByWallsOnMoveEnd();
  CheckConnectionsAfterMove();
  if (callingTouchColliderIn) {
    UngroupAfterAction(callingTouchColliderIn);
  } else if (GameManagerScript* manager = GameManagerScript::Get()) {
    // The clicked tile is gone: still end the action so input is not locked for good.
    manager->SetIsTileDrag(false);
  }
}

bool TileGroupScript::CanRotatePlaneByRotatorButton(TileTouchCollider* callingTouchColliderIn) {
  PlaneAreaScript* planeArea = PlaneAreaUnder(callingTouchColliderIn);
  if (!planeArea || !engine::Camera::main()) return true;
  // Tried in the pose the turn ends in: the board a quarter about the button's group. What it
  // carries keeps its places; nothing may land on another board's tile or blocker.
  engine::Transform& board = planeArea->transform();
  const Vector3 position = board.position();
  const Quaternion rotation = board.rotation();
  const Vector3 pivot = transform().position();
  const Quaternion quarter =
      transform().rotation() * QuarterTurn() * Quaternion::Inverse(transform().rotation());
  board.SetPosition(pivot + quarter * (position - pivot));
  board.SetRotation(quarter * rotation);
  bool free = true;
  for (TileScript* tile : planeArea->GetComponentsInChildren<TileScript>())
    if (!TileScript::IsFreePlaceAt(tile->transform(), &board, false)) free = false;
  board.SetPosition(position);
  board.SetRotation(rotation);
  return free;
}

void TileGroupScript::RotatePlaneByRotatorButton(TileTouchCollider* callingTouchColliderIn) {
  PlaneAreaScript* planeArea = PlaneAreaUnder(callingTouchColliderIn);
  if (!planeArea) {
    // No board to turn: end the action instead of leaving the drag flag set.
    if (callingTouchColliderIn) callingTouchColliderIn->ResetAfterActionWithoutOnMoveComplete();
    return;
  }

  // Gathered while the button's own group still hangs on the plane: its tiles turn too.
  std::vector<engine::Ref<TileScript>> tilesOnPlane;
  for (TileScript* tile : planeArea->GetComponentsInChildren<TileScript>())
    tilesOnPlane.emplace_back(tile);
  for (const engine::Ref<TileScript>& tile : Tiles)
    if (tile && std::find(tilesOnPlane.begin(), tilesOnPlane.end(), tile) == tilesOnPlane.end())
      tilesOnPlane.push_back(tile);
  engine::Transform& t = transform();
  t.SetParent(nullptr);
  for (const engine::Ref<TileScript>& tile : tilesOnPlane) {
    tile->ResetSFXState();
    tile->BreakConnectionsOnMove(true);
  }

  planeArea->transform().SetParent(&t);
  originalLocalPosition = t.position();

  const Quaternion r = t.localRotation();
  const Quaternion target = r * QuarterTurn();
  t.SetLocalRotation(target);
  for (const engine::Ref<TileScript>& tile : tilesOnPlane)
    if (tile) tile->TrySetConnectorInvisibleMaskOnRotation();
  t.SetLocalRotation(r);

  // The board lifts toward the viewer, turns, and settles back.
  engine::Ref<TileGroupScript> self(this);
  engine::Ref<PlaneAreaScript> area(planeArea);
  engine::Ref<TileTouchCollider> caller(callingTouchColliderIn);
  engine::tween::CreateSequence(&t)
      .Append(engine::tween::LocalMove(t, originalLocalPosition - t.forward() * kButtonLift,
                                       kButtonLiftTime))
      .Append(engine::tween::LocalRotate(t, target, kButtonTurnTime))
      .Append(engine::tween::LocalMove(t, originalLocalPosition, kButtonLiftTime))
      .OnComplete([self, area, caller, tilesOnPlane] {
        if (self)
          self->RevertParentAfterPlaneRotatorButtonRotation(area.get(), caller.get(), tilesOnPlane);
      });
}

void TileGroupScript::RevertParentAfterPlaneRotatorButtonRotation(
    PlaneAreaScript* planeArea, TileTouchCollider* callingTouchColliderIn,
    const std::vector<engine::Ref<TileScript>>& tilesOnPlane) {
  if (callingTouchColliderIn) {
    callingTouchColliderIn->ResetAfterActionWithoutOnMoveComplete();
  } else if (GameManagerScript* manager = GameManagerScript::Get()) {
    manager->SetIsTileDrag(false);
  }
  // The press planned moves; the turn replaces them.
  RemoveRotationGhostTiles();
  if (planeArea) planeArea->RevertOriginalParent();
  transform().SetParent(superOriginalParent.get());
  // Every group on the plane turned, not only the button's: each looks out of its new sides.
  for (const engine::Ref<TileScript>& tile : tilesOnPlane)
    if (tile) tile->ResetTileVectorsAfterRotation();
  LookForBlockedTilesByWallsOnMoveEnd();
  bool connected = false;
  for (const engine::Ref<TileScript>& tile : tilesOnPlane)
    if (tile) tile->CheckConnections(connected);
  if (GameManagerScript* manager = GameManagerScript::Get()) {
    manager->CheckConnections(false);
    manager->CheckLevelFinished(false);
  }
}

bool TileGroupScript::CheckCollisionOnTargetRotationPosition(
    TileScript* tileClosestToRotatingBlock, TileScript* blockingTileCandidate, Vector3 directionIn,
    const std::vector<engine::Ref<MovePlaceTile>>& /*possibleMoveTilesIn*/) {
  TileScript* c = tileClosestToRotatingBlock;
  TileScript* s = blockingTileCandidate;
  if (!c || !s) return true;

  TileGroupGhost* ghost =
      TileGroupGhost::CreateUnderPivot(*this, c->transform().position(), c->transform().position());
  engine::Transform& pivot = *ghost->transform().parent();
  pivot.SetPosition(MathHelper::RoundGhostPosition(pivot.position() + directionIn));

  const float angle = CalculateRotationAngle(directionIn, c, s);
  const float sign = angle < 0 ? -1.0f : 1.0f;
  ghost->rotationDirection = sign;
  pivot.SetLocalRotation(pivot.localRotation() * QuarterTurn(angle));

  const bool collision = ghost->IsCollisionWithOtherTile(this);
  if (!collision)
    AddPossibleMoveTiles(
        ghost->GetMoveTilesUnderTiles(directionIn, c->transform().position(), pivot.position(),
                                      sign, c->transform().position() - s->transform().position()));
  return collision;
}

float TileGroupScript::CalculateRotationAngle(Vector3 moveDirectionIn, TileScript* touchedTileIn,
                                              TileScript* tileToRotateBy) {
  if (!touchedTileIn || !tileToRotateBy) return -90;
  const Vector3 v = tileToRotateBy->transform().position() - touchedTileIn->transform().position();
  const float a = Vector3::SignedAngle(v, moveDirectionIn, touchedTileIn->transform().forward());
  return (a < 0 ? -1.0f : 1.0f) * -90.0f;
}

void TileGroupScript::RemoveRotationGhostTiles() {
  for (const engine::Ref<TileGroupGhost>& ghost : tileGroupGhostsNew) {
    if (!ghost) continue;
    engine::Transform* pivot = ghost->transform().parent();
    // A ghost without its pivot would be left behind; it goes as well.
    engine::DestroyImmediate(pivot ? &pivot->gameObject() : &ghost->gameObject());
  }
  tileGroupGhostsNew.clear();
}

void TileGroupScript::ReorientGroupToNewPivotPoint(Vector3 newPivotPointIn) {
  engine::Transform& t = transform();
  originalParent = t.parent();
  engine::GameObject* pivot = engine::GameObject::Create("pivot");
  pivot->transform().SetPosition(newPivotPointIn);
  pivot->transform().SetRotation(t.rotation());
  t.SetParent(&pivot->transform());
}

void TileGroupScript::TryRevertParent() {
  if (!originalParent) return;
  engine::Transform& t = transform();
  engine::Transform* pivot = t.parent();
  t.SetParent(originalParent.get());
  if (pivot && pivot != originalParent.get()) engine::DestroyImmediate(&pivot->gameObject());
  originalParent.reset();
}

}  // namespace game
