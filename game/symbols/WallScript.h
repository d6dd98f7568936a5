// A thin barrier standing on a tile's edge; its right vector is the direction it guards.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class TileScript;

class WallScript : public engine::Component {
 public:
  static constexpr float kMaxWallRayDistance = 100;

  // The tile of the first symbol beyond the wall that faces the wall back, or none.
  TileScript* RaycastForFirstTile(bool reverse);
  // Takes back the laser beam of the first symbol beyond the wall.
  void RaycastForFirstTileAndBreakConnection();
};

}  // namespace game
