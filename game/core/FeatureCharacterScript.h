// The gripping character's tile; its hands do the work, the feature itself is always satisfied.
#pragma once

#include "game/core/PassiveFeature.h"

namespace game {

class FeatureCharacterScript : public PassiveFeature {};

}  // namespace game
