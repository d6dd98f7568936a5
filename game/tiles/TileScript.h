// One square block of a level: the hub through which the game reaches a tile's parts.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class TileGroupScript;
class HighlightSpriteScript;
class TileBGScript;
class TileTouchCollider;
class TileOutlineScript;
class IFeature;
class FeatureSymbolScript;
class RealTouchCollider;
class ConnectorGroupScript;
class MovePlaceTile;
class HandScript;
class TileTwistTest;

class TileScript : public engine::Component {
 public:
  // The group the tile currently belongs to.
  engine::Ref<TileGroupScript> TileGroupParent;
  engine::Ref<HighlightSpriteScript> HighlightSprite;
  // Per-level values.
  bool isTrailing = false;
  ETileMovingType tileMovingType = ETileMovingType::MOVABLE;
  bool isHandsConnected = false;
  engine::Ref<TileBGScript> tileBGScript;
  engine::Ref<TileTouchCollider> tileTouchCollider;
  // Stored with the level (filled by SetMovingTypeTo).
  engine::Ref<TileOutlineScript> tileOutlineScript;
  // The group at creation; only the tile itself writes it.
  engine::Ref<TileGroupScript> OriginalTileGroupParent;
  EDirection facingDirection = EDirection::BEHIND;
  engine::Vector3 currentUp;
  engine::Ref<IFeature> featureInterface;
  // All hands below the tile, in hierarchy order (none for most tiles).
  std::vector<engine::Ref<HandScript>> hands;
  // The outline's deformation animator, or none (a device that deforms only the character).
  engine::Ref<TileTwistTest> tileTwistTest;
  engine::Ref<FeatureSymbolScript> featureSymbolScript;
  engine::Ref<RealTouchCollider> realTouchCollider;
  engine::Ref<ConnectorGroupScript> connectorGroupScript;
  ETileType tileType = ETileType::HALF;
  EFeatureType featureType = EFeatureType::NONE;

  void Awake() override;
  // The outline equips its animator when it is created, after the tile.
  void Start() override;

  void SetMovingTypeTo(ETileMovingType typeIn);
  ETileMovingType GetTileMovingType() const { return tileMovingType; }
  void SetMovingTypeAndActivate(ETileMovingType newTypeIn);
  void TrySetConnectorInvisibleMaskOnRotation();
  void RevertOriginalParent();
  // After a pivot area has turned the tile: the body's front follows.
  void RefreshChwytakOriginalForward();
  // The grip of the character's hands (TileScriptHands.cpp). A click toggles it: grip every
  // neighbouring group a hand reaches, or let go of everything the grip holds.
  void ConnectToHands();
  // One hand reaches along `directionIn` from the grip point: true when it gripped something.
  bool RaycastForHandConnection(HandScript* handToMoveIn, engine::Vector3 directionIn);
  MovePlaceTile* GetMoveTileUnder();
  void UpdateTileTypeInEditor(ETileType tileTypeIn);
  void ActivateTileTypeInEditor(ETileType tileTypeIn);
  engine::Mesh* GetMeshFromTileType(ETileType tileTypeIn) const;
  FeatureSymbolScript* GetSymbol();
  void RefreshAfterConnectionByHand();
  EDirection DetectFacingDirection();
  EFeatureType GetFeatureType() const { return featureType; }
  void SetFeatureType(EFeatureType featureTypeIn) { featureType = featureTypeIn; }
  ETileType GetTileType() const { return tileType; }
  void SetTileType(ETileType tileTypeIn) { tileType = tileTypeIn; }
  void SetActiveRotator(bool state);
  void BreakConnectionsOnMove(bool includeWallsCheck);
  void ResetSFXState();
  void ResetState();
  void ResetTileVectorsAfterRotation();
  void CheckConnections(bool& connected);
  // Flags every place on the camera ray through the tile; returns the last one.
  MovePlaceTile* RaycastForMovePlace();

  // Free-space and move-distance queries (TileScriptFreeSpace.cpp).
  float GetMinDistanceInDirection(engine::Vector3 directionIn, bool& wasFromCollidingTile,
                                  engine::Ref<TileScript>& tileHitted);
  void HighlightPossibleMovesInDirection(
      engine::Vector3 directionIn, float maxDistance,
      std::vector<engine::Ref<MovePlaceTile>>& possibleMoveTilesIn);
  bool IsOuterInDirection(engine::Vector3 directionIn);
  bool HasWhereToMove(engine::Vector3 directionIn);
  bool IsFreeInDirection(engine::Vector3 directionIn);
  void RaycastForFirstLaserInDirection(engine::Vector3 directionIn,
                                       std::vector<engine::Ref<TileScript>>& tilesConnected);
  // Whether a tile at `pose` (its position and facing) would stand on a free place: a place of
  // its facing in its cell (one marked as a possible move, when asked), with no blocker and no
  // tile of anything but `mover` in that cell. `mover` is what moves: a group, or a board with
  // everything on it. Every kind of move tests where its tiles land with this.
  static bool IsFreePlaceAt(const engine::Transform& pose, const engine::Transform* mover,
                            bool onlyPossibleMoves);

  // Hands grip in the plane this far behind the tile's centre (along its forward), reaching
  // this far from there.
  static constexpr float handGripDepth = 0.1f;
  static constexpr float handGripReach = 1.3f;

  // A place's or tile's collider object is its cell; farther than this it lies in a neighbour.
  static constexpr float placeUnderTileDistance = 0.75f;

 private:
  // The camera ray through a world point, all hits in the order physics returns them; valid
  // until the next ray is cast.
  static const std::vector<engine::RaycastHit>& CameraRayHitsThrough(engine::Vector3 world);
  const std::vector<engine::RaycastHit>& CameraRayHits() const {
    return CameraRayHitsThrough(transform().position());
  }
  // The places on the camera ray through the tile, read off its hits once for every physics
  // state, camera ray and tile position: a check asks three times a tile, and boards at rest
  // ask again at every check.
  struct PlacesOnRay {
    uint64_t physicsVersion = 0;  // 0: nothing kept
    engine::Vector3 position, rayOrigin, rayDirection;
    engine::Ref<MovePlaceTile> under;                // GetMoveTileUnder's answer
    std::vector<engine::Ref<MovePlaceTile>> places;  // every place met, in hit order
  };
  PlacesOnRay placesOnRay;
  const PlacesOnRay& LookForPlaces();
};

}  // namespace game
