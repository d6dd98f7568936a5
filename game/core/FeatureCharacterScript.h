// The gripping character's tile; its hands do the work, the feature itself is always satisfied.
#pragma once

#include "game/core/PassiveFeature.h"
#include "game/input/FeatureTouch.h"

namespace game {

class FeatureCharacterScript : public PassiveFeature {
 public:
  // A click toggles the grip of the group's hands; the tile's own rule follows
  // (FeatureTouch::click).
  static EClickOutcome OnTileClick(TileTouchCollider& collider, TileScript& tile,
                                   TileGroupScript& group);
};

}  // namespace game
