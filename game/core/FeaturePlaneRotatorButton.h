// A plane-rotator button; the turning belongs to its group, the feature is always satisfied.
#pragma once

#include "game/core/PassiveFeature.h"

namespace game {

class FeaturePlaneRotatorButton : public PassiveFeature {};

}  // namespace game
