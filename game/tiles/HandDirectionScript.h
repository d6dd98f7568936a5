// Marks the character object that carries the hands; no behaviour of its own.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class HandDirectionScript : public engine::Component {};

}  // namespace game
