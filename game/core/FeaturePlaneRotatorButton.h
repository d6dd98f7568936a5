// A plane-rotator button; the turning belongs to its group, the feature is always satisfied.
#pragma once

#include "game/core/PassiveFeature.h"
#include "game/input/FeatureTouch.h"

namespace game {

class FeaturePlaneRotatorButton : public PassiveFeature {
 public:
  // A click turns the button's board when it can (FeatureTouch::click).
  static EClickOutcome OnTileClick(TileTouchCollider& collider, TileScript& tile,
                                   TileGroupScript& group);
};

}  // namespace game
