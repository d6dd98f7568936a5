// The tiles that move and turn together, their hand links and the drag state they share.
#pragma once

#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/SceneGraph.h"
#include "game/tiles/TileToDirectionDistance.h"

namespace game {

class TileScript;
class MovePlaceTile;
class TileGroupGhost;
class TileTouchCollider;
class WallScript;
class PlaneAreaScript;
class TileTwistTest;

// Direction -> records of that direction, walked in the order the directions were first added.
using DirectionDistanceMap =
    std::vector<std::pair<engine::Vector3, std::vector<TileToDirectionDistance>>>;

class TileGroupScript : public engine::Component {
 public:
  // Members in the order they were added; Tiles[0] is the reference tile for directions.
  std::vector<engine::Ref<TileScript>> Tiles;
  std::vector<engine::Ref<MovePlaceTile>> possibleMoveTiles;
  std::vector<engine::Ref<TileGroupGhost>> tileGroupGhostsNew;
  // Hand links, stored on both sides; a group may be listed more than once.
  std::vector<engine::Ref<TileGroupScript>> connectedGroups;
  bool isAnimating = false;
  bool isDrag = false;
  bool handleMouseUpAfterAnimation = false;
  engine::Ref<TileTouchCollider> draggedTile;
  bool isRotating = false;
  bool isFirstDrag = false;
  bool isOnlyClick = false;
  // Viewport position of the pointer at touch-down.
  engine::Vector3 TouchDownPosition;
  // A release of the pointer where it is now is a click: it is back close to the touch-down,
  // whatever the drag did in between.
  bool ReleaseIsClick() const;
  engine::Ref<engine::Transform> superOriginalParent;
  // Saved while the group hangs under a temporary pivot object.
  engine::Ref<engine::Transform> originalParent;
  engine::Vector3 originalLocalPosition;
  bool wasAddedToCascade = false;
  engine::RoutineHandle cooldownRoutine;
  // The first deformation animator below the group: it plays the group's moves and turns.
  engine::Ref<TileTwistTest> tileTwistTest;
  std::vector<engine::Ref<WallScript>> walls;
  bool isOnSinglePlane = true;
  bool startedSearchForDirection = false;
  float dragDetectionThreshold = 0.03f;
  engine::Vector3 initDragStartPosition;
  engine::Vector3 secondDragStartPosition;
  engine::Vector3 lastDragDirection;
  engine::Ref<TileScript> tileToMoveWith;

  void Awake() override;
  // The tiles' outlines equip their animators when they are created, after the group.
  void Start() override;
  void Update() override;

  bool IsOnSinglePlane() const { return isOnSinglePlane; }
  bool IsOnRotatingPlaneArea();
  void RefreshIsOnSinglePlane();
  void ResetTileVectorsAfterRotation();
  void RefreshTiles();
  void AddToGroup(TileScript* tileScriptIn);
  void RemoveFromGroup(TileScript* tileScriptIn);
  void UngroupAfterAction(TileTouchCollider* callingTouchColliderIn);
  void AddConnectedGroup(TileGroupScript* groupIn);
  void RemoveConnectedGroup(TileGroupScript* groupIn);
  void AddToCascadingParent(TileGroupScript* groupParentIn);
  void RemoveFromCascadingParent();
  void GroupCascade(bool clickDown);
  bool IsGroupped() const { return !connectedGroups.empty(); }
  void ClearPossibleMoveTiles() { possibleMoveTiles.clear(); }
  // Each place once.
  void AddPossibleMoveTiles(const std::vector<MovePlaceTile*>& places);
  void AddToMultiKeyDictionary(engine::Vector3 key, const TileToDirectionDistance& value,
                               DirectionDistanceMap& dictIn);
  TileScript* GetSecondTile(TileScript* firstTile);
  void ResetTouchColliders();
  void HandleTouchDown();
  bool IsMultiTile() const { return Tiles.size() > 1; }

  // Hands (TileGroupScriptHands.cpp): every member with hands toggles its grip, then the grip
  // sounds play; letting go unlinks the groups that tile's hands hold.
  void ConnectHands();
  void DisconnectHands(const TileScript& tileIn);

  // Move planning and completion (TileGroupScriptMoves.cpp).
  void FindPossibleMovesNew(bool firstCheck);
  void RaycastForNewMovePosition();
  bool CanTileStillMoveInDirection(engine::Vector3 directionIn, TileScript* tileToCheckAgainstIn);
  bool CanMoveChwytak(engine::Vector3 directionIn);
  bool RaycastForTileInDirection(TileScript* tileFrom, TileScript* tileSearched,
                                 engine::Vector3 directionIn);
  bool IsCollisionWithOtherTile(TileGroupScript* tileGroupToCompare);
  bool IsCollisionWithOtherTileForMove(TileGroupScript* tileGroupToCompare);
  void LookForBlockedTilesByWallsOnMoveStart();
  void LookForBlockedTilesByWallsOnMoveEnd();
  void LookForBlockedTilesLasersOnMoveStart();
  void CheckConnectionsAfterMove();
  void CoolDownIsRotating();
  void OnMoveComplete();
  void ResetWithoutOnMoveComplete();

  // Rotation (TileGroupScriptRotation.cpp).
  void BreakConnectionsForRotator();
  // Every tile of the turned group would stand on a place of its facing, none on another
  // group's tile.
  bool CanRotateByRotator();
  void RotateByRotator(TileTouchCollider* callingTouchColliderIn);
  void OnRotatorRotationComplete(TileTouchCollider* callingTouchColliderIn);
  // Every tile of the turned board would stand clear of other boards' tiles and blockers.
  bool CanRotatePlaneByRotatorButton(TileTouchCollider* callingTouchColliderIn);
  void RotatePlaneByRotatorButton(TileTouchCollider* callingTouchColliderIn);
  void RevertParentAfterPlaneRotatorButtonRotation(
      PlaneAreaScript* planeArea, TileTouchCollider* callingTouchColliderIn,
      const std::vector<engine::Ref<TileScript>>& tilesOnPlane);
  bool CheckCollisionOnTargetRotationPosition(
      TileScript* tileClosestToRotatingBlock, TileScript* blockingTileCandidate,
      engine::Vector3 directionIn,
      const std::vector<engine::Ref<MovePlaceTile>>& possibleMoveTilesIn);
  float CalculateRotationAngle(engine::Vector3 moveDirectionIn, TileScript* touchedTileIn,
                               TileScript* tileToRotateBy);
  void RemoveRotationGhostTiles();
  void ReorientGroupToNewPivotPoint(engine::Vector3 newPivotPointIn);
  void TryRevertParent();

  // Rolls over an edge onto the next face (TileGroupScriptRolls.cpp). For a direction in which
  // the group's front stands at the end of its face: a ghost only where a face of the block
  // meets this one at that edge; true when the rolled group fits there (its places marked).
  bool PlanRollOverEdge(engine::Vector3 directionIn);
  // The planned roll's target place for a drag that way, or null.
  MovePlaceTile* GetRollTargetInDirection(engine::Vector3 directionIn);
};

}  // namespace game
