// The plane rotator's tile; the board turns through its button, so this stays satisfied and
// does nothing when asked to rotate.
#pragma once

#include "game/core/PassiveFeature.h"
#include "game/input/FeatureTouch.h"

namespace game {

class MovePlaceTile;

class FeaturePlaneRotatorScript : public PassiveFeature {
 public:
  void Rotate(MovePlaceTile* /*movePlaceTileIn*/) {}

  // A click asks the tile's rotator to turn with the place under the tile; the tile's own
  // rule follows (FeatureTouch::click).
  static EClickOutcome OnTileClick(TileTouchCollider& collider, TileScript& tile,
                                   TileGroupScript& group);
};

}  // namespace game
