// Marks the inner image of a menu button: its alpha shows whether the button is available.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class InnerImageScript : public engine::Component {};

}  // namespace game
