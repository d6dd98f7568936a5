// A tile with nothing on it to connect.
#pragma once

#include "game/core/PassiveFeature.h"

namespace game {

class FeatureNoneScript : public PassiveFeature {};

}  // namespace game
