// The plane rotator's tile; the board turns through its button, so this stays satisfied and
// does nothing when asked to rotate.
#pragma once

#include "game/core/PassiveFeature.h"

namespace game {

class MovePlaceTile;

class FeaturePlaneRotatorScript : public PassiveFeature {
 public:
  void Rotate(MovePlaceTile* /*movePlaceTileIn*/) {}
};

}  // namespace game
