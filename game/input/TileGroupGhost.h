// An invisible copy of a group in the pose it would have after a roll: answers whether that
// pose is free and which places lie under it.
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
  static constexpr float liftHeight = 0.05f;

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
