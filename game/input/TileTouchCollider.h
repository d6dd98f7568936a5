// The touch side of a tile: accepts or refuses a press, prepares the group for a drag, runs the
// click actions on release, keeps the tile's mobility, and performs the moves of a drag.
#pragma once

#include <cstdint>

#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/SceneGraph.h"
#include "engine/Tween.h"
#include "game/input/FeatureTouch.h"

namespace game {

class TileScript;
class TileGroupScript;
class MovePlaceTile;

class TileTouchCollider : public engine::Component {
 public:
  engine::Ref<TileScript> TileParent;
  // Per-level: a touch is refused unless the group is grouped or the feature grips.
  bool isUnmovable = false;
  bool isOriginalUnmovable = false;
  // Hand connections that currently make this tile draggable.
  int32_t handConnectedCounter = 0;
  // Per-level: half of a two-tile joiner piece.
  bool isJoiner = false;
  // What the tile's feature adds to a touch; set with the feature.
  FeatureTouch featureTouch;
  engine::Ref<engine::BoxCollider> collider;
  engine::Ref<MovePlaceTile> currentMPT;
  bool didMoveGlobal = false;
  float moveAnimationTime = 0.2f;
  engine::TweenHandle rotationTween;

  void Awake() override;
  void Start() override;

  // Touch handling.
  void HandleMouseDown();
  void HandleMouseUp(bool isClick);
  void SetDidMoveInAllTouchColliders(bool stateIn);
  void ResetAfterAction();
  void ResetAfterActionWithoutOnMoveComplete();
  void Reset();

  // Mobility switches.
  void SetColliderActive(bool state);
  void SetColliderActiveForHandConnection(bool state);
  void ReloadActiveColliderState();
  void RevertActiveColliderState(bool forceReset);
  void SetJoinerColliderActive(bool stateIn);
  void SetMovable();
  void SetUnmovable();
  void SetStationary();
  void SetStationaryNoBg();

  // Move execution.
  bool RaycastForNewMovePosition(engine::Vector3 raycastPositionIn, engine::Vector3 directionIn,
                                 bool& isRotating, engine::Ref<TileScript>& tileToMoveWith,
                                 bool& isRotationAnimationPlayed, float& rotationDirectionSign);
  bool CheckTilesHavePlacesNew(engine::Vector3 directionIn, MovePlaceTile* tileToMoveTo);
  bool CheckCanTileRotateNew(MovePlaceTile* tileToMoveTo);
  void TurnOffAnimationLockNew(engine::Quaternion rotationSnap, engine::Vector3 moveSnap,
                               bool snapRotationParent);

 private:
  TileGroupScript* Group() const;
  // Closes the action: clears the move state and the drag flag.
  void EndAction(bool completeMove);
  // The group fits shifted straight along the drag onto this place of its possible moves.
  bool IsStraightTarget(MovePlaceTile* place, engine::Vector3 directionIn);
  // The group fits in the pose of the turn (a swing or a roll) whose ghost marks this place.
  bool IsTurnTarget(MovePlaceTile* place);
  void StartStraightMove(engine::Vector3 directionIn, float slide, bool iceSeen);
  void StartTurningMove(engine::Vector3 directionIn, MovePlaceTile* target,
                        engine::Ref<TileScript>& tileToMoveWith);
};

}  // namespace game
