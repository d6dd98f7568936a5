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
  // Shows the place as a target: one mark for a straight move, another for a roll.
  engine::Ref<engine::MeshRenderer> highlightRenderer;

  // The looks of a marked place, by resource path.
  static constexpr const char* kTargetMesh = "Models/move_place_target";
  static constexpr const char* kRollTargetMesh = "Models/move_place_roll_target";
  // One per tile of a roll's ghost: the group as it lands.
  static constexpr const char* kGhostTilePrefab = "Prefabs/RotationGhostTile";

  void Awake() override;
  // A roll target shows its ghost once the ghost is attached.
  void Update() override;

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

 private:
  void ShowTarget(bool state, bool isRotationIn);
  void HideGhost();
  engine::Ref<TileGroupGhost> shownGhost_;
  std::vector<engine::Ref<engine::GameObject>> ghostLooks_;
};

}  // namespace game
