// Marks a symbol as a laser symbol.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class TileGroupScript;

class FeatureLasers : public engine::Component {
 public:
  // A click turns the laser's rotable tile: the beams its turn will block come down first
  // (FeatureTouch::beforeClickTurn).
  static void BeforeClickTurn(TileGroupScript& group);
};

}  // namespace game
