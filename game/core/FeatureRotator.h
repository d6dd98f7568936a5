// A rotator tile; the turning belongs to its group, the feature is always satisfied.
#pragma once

#include "game/core/PassiveFeature.h"

namespace game {

class FeatureRotator : public PassiveFeature {};

}  // namespace game
