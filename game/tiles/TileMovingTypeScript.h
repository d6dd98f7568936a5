// Level-editing helper two levels below a tile: sets the tile's mobility and look.
#pragma once

#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class TileMovingTypeScript : public engine::Component {
 public:
  ETileMovingType tileMovingType = ETileMovingType::MOVABLE;

  void SetMovingTypeAndActivate(ETileMovingType newTypeIn);
  ETileMovingType GetTileMovingType() const { return tileMovingType; }
};

}  // namespace game
