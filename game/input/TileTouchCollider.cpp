/*
 * Carries a press on a tile through to a finished move of its group. HandleMouseDown raises the
 * manager's drag flag and has the group look for its possible moves; RaycastForNewMovePosition
 * then tests the places along a drag direction and starts a slide or a turn as a tween. Both
 * tweens end in TurnOffAnimationLockNew, which snaps the group to its exact pose and plans the
 * next moves, so one drag can hold several moves. HandleMouseUp ends the press through EndAction,
 * unless a click was handled by the feature or became a rotation. Fit tests move the real group
 * for a moment and put it back.
 */
#include "game/input/TileTouchCollider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Audio.h"
#include "engine/Physics.h"
#include "game/core/AudioConfig.h"
#include "game/core/Enums.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "game/core/UtilHelper.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileGroupGhost.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::AudioManager;
using engine::RaycastHit;
using engine::Vector3;

namespace {

// Places of one run along a lane lie 1.0 apart; more than this is a gap.
constexpr float kContiguous = 1.1f;

bool IsRotable(ETileMovingType type) {
  return type == ETileMovingType::UNMOVABLE_ROTABLE || type == ETileMovingType::MOVABLE_ROTABLE;
}

}  // namespace

// The starting mobility is saved here, and later reverts go back to it, so a level's own value for
// isUnmovable has to be set before Awake runs.
void TileTouchCollider::Awake() {
  TileParent = GetComponentInParent<TileScript>();
  isOriginalUnmovable = isUnmovable;
  collider = GetComponent<engine::BoxCollider>();
}

void TileTouchCollider::Start() {
  // A group with such a tile never drags; it only reacts to clicks.
  TileGroupScript* group = Group();
  if (TileParent && group && TileParent->tileMovingType == ETileMovingType::UNMOVABLE_ROTABLE)
    group->isOnlyClick = true;
}

// Null when the tile is gone or has no group; callers test for it before they touch the group.
TileGroupScript* TileTouchCollider::Group() const {
  return TileParent ? TileParent->TileGroupParent.get() : nullptr;
}

// The checks come before any state changes, so a refused press leaves the group and the manager as
// they were. A fixed tile still passes when its group is grouped or its feature grips it.
void TileTouchCollider::HandleMouseDown() {
  TileScript* tile = TileParent.get();
  TileGroupScript* group = Group();
  GameManagerScript* manager = GameManagerScript::Get();
  if (!tile || !group || !manager) return;
  const bool grips = featureTouch.gripsWhenUnmovable;
  if (isUnmovable && !group->IsGroupped() && !grips) return;
  if (!tile->isTrailing || manager->isTileDrag || manager->IsLevelAnimation ||
      !manager->IsRotatingPivotAreasComplete())
    return;

  AudioManager::Play(AudioConfig::CLICK, 0.2f, 0.5f);
  group->tileToMoveWith = tile;
  if (group->IsGroupped()) group->GroupCascade(true);
  group->HandleTouchDown();
  group->draggedTile = this;
  // A fixed tile that is only gripped is not going to slide, so the search for places is left out
  // for it.
  if (!(isUnmovable && grips)) {
    manager->ResetJoinerColliders();
    group->FindPossibleMovesNew(false);
  }
  // From here on TouchManager::Update returns at once, until EndAction lowers the flag again.
  manager->SetIsTileDrag(true);
}

// Repeats the mobility test of HandleMouseDown, so a press refused there for a fixed tile is not
// closed here either. A release during a level animation is dropped whole.
void TileTouchCollider::HandleMouseUp(bool isClick) {
  TileScript* tile = TileParent.get();
  TileGroupScript* group = Group();
  GameManagerScript* manager = GameManagerScript::Get();
  if (!tile || !group || !manager) return;
  if (isUnmovable && !group->IsGroupped() && !featureTouch.gripsWhenUnmovable) return;
  if (manager->IsLevelAnimation) return;
  if (!featureTouch.keepsGroupsLinkedOnRelease && group->IsGroupped()) group->GroupCascade(false);

  // Without a click handler the outcome counts as GO_ON. HANDLED stops here with the drag flag
  // still up, GO_ON lets a rotable tile rotate its group, and any other outcome skips the rotation
  // and falls through to the normal reset.
  if (isClick) {
    const EClickOutcome outcome =
        featureTouch.click ? featureTouch.click(*this, *tile, *group) : EClickOutcome::GO_ON;
    if (outcome == EClickOutcome::HANDLED) return;
    if (outcome == EClickOutcome::GO_ON && IsRotable(tile->tileMovingType) &&
        group->CanRotateByRotator()) {
      AudioManager::Play(AudioConfig::VIRRA_ROTATE, 0.5f, 1);
      if (featureTouch.beforeClickTurn) featureTouch.beforeClickTurn(*group);
      // The turn breaks the group's own connections.
      group->RotateByRotator(this);
      // ResetAfterAction is passed over on purpose of order: the rotation has only been started,
      // and EndAction would clear isRotating and the drag flag under it.
      return;
    }
  }

  AudioManager::Play(AudioConfig::CLICK, 0.25f, 0.3f);
  ResetAfterAction();
}

// The flag goes to each tile of the group because TouchManager reads it from whichever tile it
// holds; once set, that touch is no longer handed to another tile. Without a group only this
// tile's own flag changes.
void TileTouchCollider::SetDidMoveInAllTouchColliders(bool stateIn) {
  TileGroupScript* group = Group();
  if (!group) {
    didMoveGlobal = stateIn;
    return;
  }
  for (const engine::Ref<TileScript>& tile : group->Tiles)
    if (tile && tile->tileTouchCollider) tile->tileTouchCollider->didMoveGlobal = stateIn;
}

void TileTouchCollider::ResetAfterAction() {
  EndAction(true);
}

void TileTouchCollider::ResetAfterActionWithoutOnMoveComplete() {
  EndAction(false);
}

// OnMoveComplete runs after the ghosts and possible moves are cleared but while the drag flag is
// still up. The flag is lowered last, and also when there is no group, since otherwise
// TouchManager would go on ignoring input.
void TileTouchCollider::EndAction(bool completeMove) {
  currentMPT.reset();
  SetDidMoveInAllTouchColliders(false);
  GameManagerScript* manager = GameManagerScript::Get();
  if (manager) manager->DisableHighlightMovePositions(true);
  if (TileGroupScript* group = Group()) {
    group->isRotating = false;
    group->ClearPossibleMoveTiles();
    // However the press ends (a move, none, a turn, handed to another tile), the ghosts it
    // planned and the way it dragged go with it.
    group->RemoveRotationGhostTiles();
    group->lastDragDirection = Vector3::zero();
    if (completeMove) group->OnMoveComplete();
  }
  if (manager) manager->SetIsTileDrag(false);
}

void TileTouchCollider::Reset() {
  currentMPT.reset();
}

void TileTouchCollider::SetColliderActive(bool state) {
  isUnmovable = !state;
}

// Only switching on is counted; RevertActiveColliderState takes the count down again. Calling this
// with false fixes the tile at once and leaves the count alone.
void TileTouchCollider::SetColliderActiveForHandConnection(bool state) {
  isUnmovable = !state;
  if (state) ++handConnectedCounter;
}

void TileTouchCollider::ReloadActiveColliderState() {
  if (handConnectedCounter > 0) isUnmovable = false;
}

// With two hand connections the count is 2: the first revert makes it 1 and the tile stays
// draggable, the second makes it 0 and the original mobility returns. A forced reset restores the
// mobility at once without changing the count, so ReloadActiveColliderState can still free the
// tile afterwards.
void TileTouchCollider::RevertActiveColliderState(bool forceReset) {
  if (forceReset) {
    isUnmovable = isOriginalUnmovable;
    return;
  }
  --handConnectedCounter;
  if (handConnectedCounter == 0) isUnmovable = isOriginalUnmovable;
}

// Switches the physics box itself, unlike SetColliderActive, which only changes isUnmovable. The
// lookup covers a call made before Awake has stored the collider.
void TileTouchCollider::SetJoinerColliderActive(bool stateIn) {
  engine::BoxCollider* box = collider.get();
  if (!box) box = GetComponent<engine::BoxCollider>();
  if (box) box->SetEnabled(stateIn);
}

void TileTouchCollider::SetMovable() {
  isUnmovable = false;
}
void TileTouchCollider::SetUnmovable() {
  isUnmovable = true;
}
void TileTouchCollider::SetStationary() {
  isUnmovable = true;
}
void TileTouchCollider::SetStationaryNoBg() {
  isUnmovable = true;
}

// --- Move execution ---------------------------------------------------------------------

bool TileTouchCollider::IsStraightTarget(MovePlaceTile* place, Vector3 directionIn) {
  TileGroupScript* group = Group();
  if (!place || !group) return false;
  if (!UtilHelper::IsTheSameMovingPlane(&transform(), &place->transform())) return false;
  const bool isPossible =
      std::any_of(group->possibleMoveTiles.begin(), group->possibleMoveTiles.end(),
                  [&](const engine::Ref<MovePlaceTile>& p) { return p == place; });
  // The fit test comes last because it has to move the group, and the cheaper checks have already
  // thrown out most places.
  return isPossible && CheckTilesHavePlacesNew(directionIn, place);
}

bool TileTouchCollider::IsTurnTarget(MovePlaceTile* place) {
  if (!place || !place->rotationGhostGroup) return false;
  return UtilHelper::IsTheSameMovingPlane(&transform(), &place->transform()) &&
         CheckCanTileRotateNew(place);
}

// The whole group is shifted by the distance between this tile and the place, tested for
// collisions, and put back. The position must be restored before any return, or a mere question
// would move the group.
bool TileTouchCollider::CheckTilesHavePlacesNew(Vector3 directionIn, MovePlaceTile* tileToMoveTo) {
  TileGroupScript* group = Group();
  if (!group || !tileToMoveTo) return false;
  engine::Transform& groupTransform = group->transform();
  const Vector3 start = groupTransform.position();
  const float s = Vector3::Distance(tileToMoveTo->transform().position(), transform().position());
  groupTransform.SetPosition(start + directionIn.normalized() * s);
  const bool collision = group->IsCollisionWithOtherTileForMove(group);
  groupTransform.SetPosition(start);
  return !collision;
}

// Puts the group into the ghost's position and rotation, asks for collisions and restores both.
// The ghost must therefore already stand in the pose of the finished turn.
bool TileTouchCollider::CheckCanTileRotateNew(MovePlaceTile* tileToMoveTo) {
  TileGroupScript* group = Group();
  if (!group || !tileToMoveTo || !tileToMoveTo->rotationGhostGroup) return false;
  engine::Transform& groupTransform = group->transform();
  const Vector3 position = groupTransform.position();
  const engine::Quaternion rotation = groupTransform.rotation();
  const engine::Transform& ghost = tileToMoveTo->rotationGhostGroup->transform();
  groupTransform.SetPosition(ghost.position());
  groupTransform.SetRotation(ghost.rotation());
  const bool collision = group->IsCollisionWithOtherTile(group);
  groupTransform.SetPosition(position);
  groupTransform.SetRotation(rotation);
  return !collision;
}

// Returns true only when a move has been started. On false the reference arguments are untouched,
// and rotationDirectionSign is written only for a turn, so a caller must not read it after a
// slide.
bool TileTouchCollider::RaycastForNewMovePosition(Vector3 raycastPositionIn, Vector3 directionIn,
                                                  bool& isRotating,
                                                  engine::Ref<TileScript>& tileToMoveWith,
                                                  bool& isRotationAnimationPlayed,
                                                  float& rotationDirectionSign) {
  TileScript* tile = TileParent.get();
  if (!tile || !Group()) return false;
  const Vector3 direction = directionIn.normalized();
  if (direction == Vector3::zero()) return false;
  if (!tile->IsFreeInDirection(direction)) return false;

  // A roll over the edge ahead comes from the group's plan (no ray along this face reaches
  // the next face's places), and goes before any other move that way.
  MovePlaceTile* target = Group()->GetRollTargetInDirection(direction);
  if (target && !CheckCanTileRotateNew(target)) target = nullptr;
  bool targetTurns = target != nullptr;
  const std::vector<RaycastHit> hits =
      target ? std::vector<RaycastHit>()
             : UtilHelper::GetSortedListFromArray(
                   engine::Physics::RaycastAll(raycastPositionIn, direction, 100));
  // The slide runs over the places ahead while the whole group fits at each of them: on across
  // ice, up to and onto the first normal place, and never past the first place where one of
  // its tiles must stop (a place only a turn reaches is no stop of a slide).
  float slide = 0;
  bool sliding = true;
  bool iceSeen = false;
  float nearest = 100;
  for (const RaycastHit& hit : hits) {
    // The tagged collider sits on a child object; the MovePlaceTile is looked up on its parent.
    if (!hit.gameObject().CompareTag(LayersAndTags::Tag::MOVE_PLACE_COLLIDER)) continue;
    engine::Transform* parent = hit.transform().parent();
    MovePlaceTile* place = parent ? parent->gameObject().GetComponent<MovePlaceTile>() : nullptr;
    if (!place) continue;
    const float h = hit.distance;
    // Each test moves the group for a moment; ask once per place.
    const bool straight = IsStraightTarget(place, directionIn);
    const bool turnFits = IsTurnTarget(place);
    // Ice at 1.0 and 2.0 followed by a normal place at 3.0 gives a slide of 3.0. If the place at
    // 2.0 is missing, 3.0 - 1.0 = 2.0 is over kContiguous and the slide stays at 1.0.
    if (sliding) {
      if (!straight || h - slide > kContiguous) {
        sliding = false;
      } else {
        slide = h;
        if (place->GetMoveTileBehaviourType() == EMoveTileBehaviourType::ICE)
          iceSeen = true;
        else
          sliding = false;
      }
    }
    // The hits come nearest first, so the target is the first place the group can reach, while the
    // slide may run on beyond it. A place that fits both ways is turned to only if it is marked
    // isRotation.
    if (h <= nearest && (straight || turnFits)) {
      nearest = h;
      target = place;
      targetTurns = turnFits && place->isRotation;
    }
  }
  if (!target) return false;
  // A straight move goes only where the slide found the whole group a free place.
  if (!targetTurns && slide == 0) return false;

  // Set before the move starts because StartStraightMove reads its behaviour type to choose the
  // duration.
  currentMPT = target;
  if (targetTurns) {
    StartTurningMove(directionIn, target, tileToMoveWith);
    rotationDirectionSign = target->rotationDirectionSign;
    isRotationAnimationPlayed = true;
  } else {
    StartStraightMove(directionIn, std::max(slide, 1.0f), iceSeen);
    isRotationAnimationPlayed = false;
  }
  isRotating = true;
  SetDidMoveInAllTouchColliders(true);
  return true;
}

// The group's own transform is moved, with no pivot involved. An older tween on it is killed
// first, so that two tweens never pull the same transform.
void TileTouchCollider::StartStraightMove(Vector3 directionIn, float slide, bool iceSeen) {
  TileGroupScript* group = Group();
  engine::Transform& groupTransform = group->transform();
  engine::tween::Kill(&groupTransform, false);

  float duration = moveAnimationTime;
  bool iceSound = iceSeen;
  // A longer slide that begins on ice takes time by its length: 3 places last 3 * 0.2 * 0.6 = 0.36
  // seconds with the default moveAnimationTime. Shorter moves keep the flat 0.2.
  if (currentMPT && currentMPT->GetMoveTileBehaviourType() == EMoveTileBehaviourType::ICE &&
      slide > 2) {
    duration = slide * moveAnimationTime * 0.6f;
    iceSound = true;
  }
  // Rounding up makes the goal a whole number of cells away, so a measured slide of 2.9 still
  // moves the group by 3.
  const float cells = std::ceil(slide);
  const Vector3 goal = groupTransform.position() + directionIn.normalized() * cells;

  engine::Ref<TileTouchCollider> self(this);
  engine::tween::Move(groupTransform, goal, duration + 0.01f).OnComplete([self, goal] {
    if (self) self->TurnOffAnimationLockNew(engine::Quaternion::identity(), goal, false);
  });

  if (iceSound) AudioManager::Play(AudioConfig::ICE_MOVE, 0.2f, 0.7f);
  AudioManager::Play(AudioConfig::MOVE_1_SIDE, 1, 1);

  // A cooldown left from the previous move must not end in the middle of this one;
  // TurnOffAnimationLockNew calls for a new one when the move is done.
  if (group->cooldownRoutine) {
    group->StopRoutine(group->cooldownRoutine);
    group->cooldownRoutine = {};
  }
}

// The target must have a ghost, which the caller has made sure of through CheckCanTileRotateNew.
// The group is hung under a pivot, and the tweens drive that pivot instead of the group.
void TileTouchCollider::StartTurningMove(Vector3 directionIn, MovePlaceTile* target,
                                         engine::Ref<TileScript>& tileToMoveWith) {
  TileGroupScript* group = Group();
  engine::tween::Kill(&group->transform(), false);
  engine::Ref<TileGroupGhost> ghost = target->rotationGhostGroup;
  // A swing turns about this tile while it moves on to the target; a roll turns the group
  // about the line along the edge that its ghost's pivot stands on, and the dragged tile
  // stays the one to move with.
  const engine::Transform* ghostPivot = ghost->IsRoll() ? ghost->transform().parent() : nullptr;
  const Vector3 goal = ghostPivot ? ghostPivot->position() : target->transform().position();

  // For a roll the pivot is created where it will end, so the move tween covers no distance and
  // only the rotation shows. For a swing it starts at this tile and travels to the target.
  group->ReorientGroupToNewPivotPoint(ghostPivot ? goal : transform().position());
  if (!ghostPivot) {
    if (TileScript* next = target->RaycastForTileToMoveWith(-directionIn.normalized()))
      tileToMoveWith = next;
  }

  engine::Transform* pivot = group->transform().parent();
  const engine::Quaternion ghostRotation = ghost->transform().rotation();
  engine::Ref<TileTouchCollider> self(this);
  if (pivot) {
    // The move lasts 0.01 seconds longer than the rotation, so the rotation has normally run out
    // when this completion snaps the pose.
    engine::tween::Move(*pivot, goal, moveAnimationTime + 0.01f)
        .OnComplete([self, ghost, ghostRotation, goal] {
          // The ghost's pose at the end is the snap; should it be gone, the pose it had.
          const engine::Quaternion snap = ghost ? ghost->transform().rotation() : ghostRotation;
          if (self) self->TurnOffAnimationLockNew(snap, goal, true);
        });
    rotationTween = engine::tween::Rotate(*pivot, ghostRotation, moveAnimationTime);
  }

  if (group->cooldownRoutine) {
    group->StopRoutine(group->cooldownRoutine);
    group->cooldownRoutine = {};
  }
  AudioManager::Play(AudioConfig::ROTATE, 1, 0.5f);
  AudioManager::Play(AudioConfig::MOVE_1_SIDE, 1, 1);
}

// Common end of both kinds of move. The pose is snapped first, because the wall, connection and
// move searches below read where the tiles stand.
void TileTouchCollider::TurnOffAnimationLockNew(engine::Quaternion rotationSnap, Vector3 moveSnap,
                                                bool snapRotationParent) {
  TileGroupScript* group = Group();
  if (!group) return;
  GameManagerScript* manager = GameManagerScript::Get();

  if (snapRotationParent) {
    // A rotation still running would overwrite the snapped pose on its next step, so it is
    // finished and killed before the pivot is set.
    if (rotationTween.IsPlaying() || rotationTween.IsActive()) {
      rotationTween.Complete();
      rotationTween.Kill();
    }
    rotationTween = engine::TweenHandle();
    if (engine::Transform* pivot = group->transform().parent()) {
      pivot->SetRotation(rotationSnap);
      pivot->SetPosition(moveSnap);
    }
    // The pivot has to be in its final pose before the group leaves it; the tile vectors and
    // facings are then worked out from the settled group.
    group->TryRevertParent();
    group->ResetTileVectorsAfterRotation();
    // After a roll the tiles face the next face; a drag that goes on reads them that way.
    bool changedFace = false;
    for (const engine::Ref<TileScript>& tile : group->Tiles) {
      if (!tile) continue;
      const Vector3 before = tile->currentUp;
      tile->facingDirection = tile->DetectFacingDirection();
      if (!(tile->currentUp == before)) changedFace = true;
    }
    // The old face's drag directions mean nothing on the new one: the drag is read afresh
    // from where the pointer is now.
    if (changedFace) {
      group->isFirstDrag = true;
      group->startedSearchForDirection = false;
      group->lastDragDirection = Vector3::zero();
    }
  } else {
    group->transform().SetPosition(moveSnap);
  }
  group->isAnimating = false;
  group->CoolDownIsRotating();
  group->LookForBlockedTilesByWallsOnMoveEnd();
  group->CheckConnectionsAfterMove();
  if (manager) manager->DisableHighlightMovePositions(false);
  // The old ghosts belong to the pose before the move, so they go before FindPossibleMovesNew
  // plans from the new one.
  group->RemoveRotationGhostTiles();
  if (manager) manager->ResetJoinerColliders();
  group->FindPossibleMovesNew(false);

  // On a rotating area with constant detection the drag is not allowed to go on: the release is
  // forced here as if the pointer had gone up.
  if (manager && manager->isConstantMoveDetection && group->IsOnRotatingPlaneArea()) {
    group->handleMouseUpAfterAnimation = true;
    isUnmovable = isOriginalUnmovable;
  }
  // The flag is cleared before the release is handled, so it acts once. Passing false keeps the
  // release from counting as a click, and draggedTile is dropped only after the group's colliders
  // are reset.
  if (group->handleMouseUpAfterAnimation) {
    group->handleMouseUpAfterAnimation = false;
    HandleMouseUp(false);
    group->ResetTouchColliders();
    group->draggedTile.reset();
  }
}

}  // namespace game
