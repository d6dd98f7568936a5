// Marks a symbol as a laser symbol.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class FeatureLasers : public engine::Component {};

}  // namespace game
