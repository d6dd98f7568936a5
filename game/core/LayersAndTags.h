// Tags carried by the colliders of level scenes. Level files tag their colliders with exactly
// these strings, so the values are part of the level format.
#pragma once

namespace game {

class LayersAndTags {
 public:
  class Layer {};

  class Strings {
   public:
    static constexpr const char* LAST_LEVEL = "LAST_LEVEL";
  };

  class Tag {
   public:
    static constexpr const char* CONNECTOR = "Connector";
    static constexpr const char* TOUCH_COLLIDER = "TouchCollider";
    static constexpr const char* REAL_TOUCH_COLLIDER = "RealTouchCollider";
    static constexpr const char* COLLISION_COLLIDER = "CollisionCollider";
    static constexpr const char* MOVE_PLACE_COLLIDER = "MovePlaceCollider";
    static constexpr const char* WALL_ON_TILE_COLLIDER = "WallOnTileCollider";
    static constexpr const char* FEATURE_SYMBOL = "FeatureSymbol";
    static constexpr const char* FEATURE_SYMBOL_JOINER = "FeatureSymbolJoiner";
    static constexpr const char* SYMBOL_COLLIDER = "SymbolCollider";
    static constexpr const char* CIRCLE_POSITION_COLLIDER = "CirclePositionCollider";
    // These three keep the names older levels were tagged with.
    static constexpr const char* NUMBER_BLOCK_NODE = "NumberBlockSmallCollider";
    static constexpr const char* TILE_BLOCK_NODE = "TileBlockSmallCollider";
    static constexpr const char* CONNECTOR_NODE = "ConnectorNodeScript";
    static constexpr const char* SYMBOL_JOINER_NODE = "SymbolJoinerNode";
    static constexpr const char* TILE_BORDER = "TileBorder";
    static constexpr const char* TILE = "Tile";
    static constexpr const char* LASER_LANTERN = "LaserLantern";
    static constexpr const char* MULTI_PLANE_ROTATOR_COLLIDER = "MultiPlaneRotatorCollider";
    static constexpr const char* MOVABLE_PLANE_RAIL = "MovablePlaneRail";
  };
};

}  // namespace game
