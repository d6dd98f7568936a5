// Marks a laser lantern object.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class FeatureLaserLanternScript : public engine::Component {};

}  // namespace game
