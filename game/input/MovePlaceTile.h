// One board cell a tile may stand on; marked while a drag can reach it.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class PlaneAreaScript;
class TileGroupGhost;
class RotationIndicatorScript;
class TileScript;

class MovePlaceTile : public engine::Component {
 public:
  // Per-level values.
  EMoveTileType moveTileType = EMoveTileType::ROUNDED_4;
  EMoveTileBehaviourType moveTileBehaviourType = EMoveTileBehaviourType::NORMAL;
  engine::Ref<PlaneAreaScript> planeArea;
  bool isPossibleMove = false;
  bool isHighlighted = false;
  bool isRotation = false;
  engine::Ref<TileGroupGhost> rotationGhostGroup;
  float rotationDirectionSign = 1;
  bool useRotatorGhost = false;
  bool isTileOnPlace = false;
  std::vector<engine::Vector3> LastDetectedDirections;
  int LastDetectedDistance = 0;
  engine::Ref<RotationIndicatorScript> rotationIndicator;
  engine::Ref<engine::MeshRenderer> meshRenderer;

  void Awake() override;

  EMoveTileType GetMoveTileType() const { return moveTileType; }
  EMoveTileBehaviourType GetMoveTileBehaviourType() const { return moveTileBehaviourType; }
  PlaneAreaScript* GetPlaneArea() const { return planeArea.get(); }
  void HighlightPossibleMove(bool state, bool isRotationIn, float rotationDirection,
                             bool fullAnimation, engine::Vector3 directionToTiles,
                             engine::Vector3 direction);
  void Reset();
  void MarkMouseOver(bool state);
  void AddLastDetectedDirection(engine::Vector3 directionIn);
  bool ContainsDirection(engine::Vector3 directionIn) const;
  TileScript* RaycastForTileToMoveWith(engine::Vector3 directionIn);
  void DestroyRotationIndicator();

  // Level editing: store the value and apply it.
  void SetMoveTileTypeAndActivate(EMoveTileType newTypeIn);
  void SetMoveTileBehaviourTypeAndActivate(EMoveTileBehaviourType newTypeIn);
  void SetMoveTileTypeTo(EMoveTileType typeIn);
  void SetMoveTileBehaviourTypeTo(EMoveTileBehaviourType typeIn);
};

}  // namespace game
