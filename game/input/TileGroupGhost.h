// An invisible copy of a group in the pose it would have after a turn (a swing about one of
// its tiles, or a roll over an edge onto the next face): answers whether that pose is free and
// which places lie under it.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/SceneGraph.h"

namespace game {

class TileScript;
class TileGroupScript;
class MovePlaceTile;

class TileGroupGhost : public engine::Component {
 public:
  // Probe points, one per tile of the group.
  std::vector<engine::Ref<engine::Transform>> tiles;
  // Every object created under the ghost.
  std::vector<engine::Ref<engine::Transform>> kids;
  engine::Vector3 creationPosition;
  float rotationDirection = 1;
  // The drag direction of a roll over an edge; zero for a swing on the group's own face.
  engine::Vector3 rollDirection;
  static constexpr float liftHeight = 0.05f;

  bool IsRoll() const { return !(rollDirection == engine::Vector3::zero()); }
  // The place standing at a world point (its collider within reach of it), or null.
  static MovePlaceTile* PlaceAt(engine::Vector3 worldPosition);

  // A ghost of `group` in the group's present pose, hung under a new pivot object at
  // `pivotPoint`: turning or moving the pivot puts it in the pose to test. The group's
  // RemoveRotationGhostTiles destroys both.
  static TileGroupGhost* CreateUnderPivot(TileGroupScript& group,
                                          engine::Vector3 creationPositionIn,
                                          engine::Vector3 pivotPoint);
  void CreateGhostFrom(const std::vector<engine::Ref<TileScript>>& tilesIn, bool addSprites,
                       TileGroupScript* tileGroupOriginalIn);
  void SaveCreationPosition(engine::Vector3 positionIn) { creationPosition = positionIn; }
  bool IsCollisionWithOtherTile(TileGroupScript* tileGroupToCompare);
  std::vector<MovePlaceTile*> GetMoveTilesUnderTiles(engine::Vector3 directionIn,
                                                     engine::Vector3 tileToCheckDistancePosition,
                                                     engine::Vector3 rotatorTilePosition,
                                                     float rotationDirection,
                                                     engine::Vector3 secondRotationIndicatorVector);
  const std::vector<engine::Ref<engine::Transform>>& GetKids() const { return kids; }

 private:
  // Camera ray through the screen point of a world position, all hits.
  static std::vector<engine::RaycastHit> ScreenRayHits(engine::Vector3 worldPosition);
};

}  // namespace game
