/*
 * Turns and slides a board with all that hangs below it, one motion at a time. A request starts a
 * tween or joins a queue; the tween's callback puts the board exactly on its goal, snaps it to the
 * grid, restores the tiles and then either starts the next queued motion or runs the connection
 * checks. isRotating covers slides as well as turns and decides between starting and queueing. The
 * game manager counts the moving boards, so each start has to be matched by a decrement at its
 * end. Mechanisms ask CanRotate or CanMove first, because Rotate and Move test nothing themselves.
 */
#include "game/networks/PivotAreaPointScript.h"

#include "game/core/GameManagerScript.h"
#include "game/core/MathHelper.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileTouchCollider.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {

// A board whose turn keeps unlighting the line that turns it would swing for ever; a search
// completing motions at once gives up after this many.
constexpr int kMaxMotionsCompletedAtOnce = 16;

}  // namespace

void PivotAreaPointScript::Awake() {
  currentRotation = transform().rotation();
  // Read once: changing isReverse after creation does not change the direction of the turns.
  if (isReverse) isReverseFactor = -1;
  RefreshTiles();
  planeArea = GetComponentInChildren<PlaneAreaScript>();
}

void PivotAreaPointScript::RefreshTiles() {
  // Gathered afresh from the children, so tiles that joined or left the board since the last
  // motion are counted rightly.
  Tiles.clear();
  for (TileScript* tile : GetComponentsInChildren<TileScript>()) Tiles.emplace_back(tile);
}

Quaternion PivotAreaPointScript::RotationAfterTurn(int rotationDirectionFactor) const {
  const float angle = static_cast<float>(rotationDirectionFactor) * kQuarterTurn * isReverseFactor;
  // Multiplying on the right turns about the board's own up, not the world's. It builds on
  // currentRotation, the exact goal of the last turn, so errors do not add up: factor 1 gives -90
  // degrees, factor -1 then +90, and the board is back where it began.
  return currentRotation * Quaternion::Euler(0, angle, 0);
}

void PivotAreaPointScript::Rotate(Vector3 /*rotationDirectionIn*/, int rotationDirectionFactor) {
  const Motion motion{.turn = true, .factor = rotationDirectionFactor, .offset = Vector3::zero()};
  // Stopping the running motion would lose its end steps and leave the checks waiting for
  // good: the next one starts when it ends.
  if (isRotating) {
    pending_.push_back(motion);
    return;
  }
  StartMotion(motion);
}

void PivotAreaPointScript::Move(Vector3 targetPosition) {
  // Slides share the queue with turns, so mixed requests run in the order they were made.
  const Motion motion{.turn = false, .factor = 0, .offset = targetPosition};
  if (isRotating) {
    pending_.push_back(motion);
    return;
  }
  StartMotion(motion);
}

void PivotAreaPointScript::StartMotion(const Motion& motion) {
  isRotating = true;
  engine::tween::Kill(&transform());
  GameManagerScript* manager = GameManagerScript::Get();
  if (manager) manager->IncrementRotatingPivotAreas();

  // The tiles are let go of their connections and their touch colliders switched off before the
  // tween starts; EndMotion brings the colliders back.
  RefreshTiles();
  for (const engine::Ref<TileScript>& tile : Tiles) {
    if (!tile) continue;
    tile->BreakConnectionsOnMove(true);
    if (!motion.turn) tile->ResetState();
  }
  for (const engine::Ref<TileScript>& tile : Tiles)
    if (tile && tile->tileTouchCollider) tile->tileTouchCollider->SetColliderActive(false);

  // The callback holds a reference it can test, since the board may be destroyed before the tween
  // ends.
  engine::Ref<PivotAreaPointScript> self(this);
  if (motion.turn) {
    // Updated at the start, not at the end: from here on currentRotation names the goal while the
    // transform is still on its way.
    currentRotation = RotationAfterTurn(motion.factor);
    const Quaternion rotation = currentRotation;
    motion_ =
        engine::tween::Rotate(transform(), rotation, kMotionSeconds).OnComplete([self, rotation] {
          if (self) self->OnRotationComplete(rotation);
        });
  } else {
    // The offset becomes a fixed goal here. A board at x = 3 sliding by 1 heads for 4, and a
    // queued slide by -1 is added to the snapped 4 and leads back to 3.
    const Vector3 goal = transform().position() + motion.offset;
    motion_ = engine::tween::Move(transform(), goal, kMotionSeconds).OnComplete([self, goal] {
      if (self) self->OnMoveComplete(goal);
    });
  }
}

void PivotAreaPointScript::OnRotationComplete(Quaternion rotation) {
  isRotating = false;
  transform().SetRotation(rotation);
  SnapToGrid();
  EndMotion(true);
}

// Unlike in Move, targetPosition is the place to end at, not an offset.
void PivotAreaPointScript::OnMoveComplete(Vector3 targetPosition) {
  // Cleared before the end steps, since the check they run may ask this board to move again, and
  // that motion should start rather than queue behind a finished one.
  isRotating = false;
  transform().SetPosition(targetPosition);
  SnapToGrid();
  EndMotion(false);
}

void PivotAreaPointScript::EndMotion(bool isTurn) {
  RefreshTiles();
  for (const engine::Ref<TileScript>& tile : Tiles) {
    if (!tile) continue;
    tile->ResetTileVectorsAfterRotation();
    tile->ResetState();
    if (isTurn) tile->RefreshChwytakOriginalForward();
    if (TileTouchCollider* collider = tile->tileTouchCollider.get()) {
      collider->RevertActiveColliderState(true);
      // A tile held by a character's hands stays free to move with it, after a slide too.
      collider->ReloadActiveColliderState();
    }
  }
  // A second pass, so that connections are broken only once every tile has its vectors and state
  // renewed.
  for (const engine::Ref<TileScript>& tile : Tiles)
    if (tile) tile->BreakConnectionsOnMove(true);

  GameManagerScript* manager = GameManagerScript::Get();
  if (!pending_.empty()) {
    const Motion next = pending_.front();
    pending_.erase(pending_.begin());
    // Started before the decrement: the count goes from 1 to 2 and back to 1, never touching 0, so
    // no check slips in between two motions of one board.
    StartMotion(next);
    if (manager) manager->DecrementRotatingPivotAreas();
    return;
  }
  if (!manager) return;
  // Lowered before the checks below, which wait while a board still counts as moving.
  manager->DecrementRotatingPivotAreas();
  if (!manager->isTileDrag) {
    manager->CheckConnections(true);
    manager->CheckLevelFinished(false);
    return;
  }
  // A drag went on while the board moved. Its release checks only the tiles queued for it:
  // the board's tiles search again then, in their new places. And what the drag planned lay
  // where the board was.
  for (const engine::Ref<TileScript>& tile : Tiles) manager->AddTileToCheckConnections(tile.get());
  // With another board still moving, the drag's plan is left to the one that stops last.
  if (!manager->IsRotatingPivotAreasComplete()) return;
  manager->DisableHighlightMovePositions(false);
  for (TileGroupScript* group : engine::GameObject::FindObjectsOfType<TileGroupScript>()) {
    if (!group->isDrag) continue;
    group->RemoveRotationGhostTiles();
    group->FindPossibleMovesNew(false);
  }
}

void PivotAreaPointScript::SnapToGrid() {
  // A quarter turn through a quaternion leaves every position a hair off its cell.
  for (TileGroupScript* group : GetComponentsInChildren<TileGroupScript>())
    group->transform().SetPosition(MathHelper::RoundVector(group->transform().position(), 2));
  // Tiles come after groups: where a tile hangs below a group, rounding the group shifts it too.
  for (TileScript* tile : GetComponentsInChildren<TileScript>())
    tile->transform().SetPosition(MathHelper::RoundVector(tile->transform().position(), 2));
  for (MovePlaceTile* place : GetComponentsInChildren<MovePlaceTile>())
    place->transform().SetPosition(MathHelper::RoundVector(place->transform().position(), 2));
}

// Compares, for each group in the scene, the tiles standing on this board with all its tiles,
// those of directly linked groups included. A tile without a place under it counts as off the
// board.
bool PivotAreaPointScript::HoldsWholeGroups() const {
  const auto onThisArea = [this](const TileScript& tile) {
    MovePlaceTile* place = const_cast<TileScript&>(tile).GetMoveTileUnder();
    PlaneAreaScript* plane = place ? place->GetPlaneArea() : nullptr;
    return plane && plane->pivotAreaPointScript.get() == this;
  };
  for (TileGroupScript* group : engine::GameObject::FindObjectsOfType<TileGroupScript>()) {
    std::vector<engine::Ref<TileScript>> tiles = group->Tiles;
    for (const engine::Ref<TileGroupScript>& linked : group->connectedGroups)
      if (linked) tiles.insert(tiles.end(), linked->Tiles.begin(), linked->Tiles.end());
    size_t on = 0, all = 0;
    for (const engine::Ref<TileScript>& tile : tiles) {
      if (!tile) continue;
      ++all;
      if (onThisArea(*tile)) ++on;
    }
    // Two of three tiles on the board give on = 2, all = 3 and a refusal; 0 of 3 or 3 of 3 pass.
    if (on > 0 && on < all) return false;
  }
  return true;
}

// Tries the pose for real: the board is put there with its children, each tile is tested in its
// new place, and the board is put back before returning. No tween may be driving the board
// meanwhile, which the isRotating tests in CanRotate and CanMove see to.
bool PivotAreaPointScript::LandsFree(Vector3 position, Quaternion rotation) {
  engine::Transform& t = transform();
  const Vector3 localPosition = t.localPosition();
  const Quaternion localRotation = t.localRotation();
  t.SetPosition(position);
  t.SetRotation(rotation);
  bool free = true;
  // The loop has no early return, as that would leave the board in the trial pose.
  for (TileScript* tile : GetComponentsInChildren<TileScript>())
    if (!TileScript::IsFreePlaceAt(tile->transform(), &t, false)) free = false;
  t.SetLocalPosition(localPosition);
  t.SetLocalRotation(localRotation);
  return free;
}

bool PivotAreaPointScript::CanRotate(int rotationDirectionFactor) {
  // A motion asked for behind a running one goes back where the board came from.
  if (isRotating) return true;
  return HoldsWholeGroups() &&
         LandsFree(transform().position(), RotationAfterTurn(rotationDirectionFactor));
}

bool PivotAreaPointScript::CanMove(Vector3 targetPosition) {
  if (isRotating) return true;
  return HoldsWholeGroups() &&
         LandsFree(transform().position() + targetPosition, transform().rotation());
}

// Completing a tween runs its callback, which may start a queued motion and store its handle in
// motion_, so the loop goes round once for each motion until the board rests.
void PivotAreaPointScript::CompleteMotion() {
  for (int i = 0; i < kMaxMotionsCompletedAtOnce && isRotating && motion_; ++i) motion_.Complete();
}

void PivotAreaPointScript::CancelMotion() {
  pending_.clear();
  motion_.Kill();
  motion_ = {};
  isRotating = false;
}

void PivotAreaPointScript::ReorientParent() {
  if (planeArea) planeArea->transform().SetParent(transform().parent());
}

void PivotAreaPointScript::ReorientParentBack() {
  if (planeArea) planeArea->transform().SetParent(&transform());
}

}  // namespace game
