// A rotator tile; the turning belongs to its group, the feature is always satisfied.
#pragma once

#include "game/core/PassiveFeature.h"
#include "game/input/FeatureTouch.h"

namespace game {

class FeatureRotator : public PassiveFeature {
 public:
  // A click turns the group, linked groups and all (FeatureTouch::click).
  static EClickOutcome OnTileClick(TileTouchCollider& collider, TileScript& tile,
                                   TileGroupScript& group);
};

}  // namespace game
