// Marks the collider that follows a tile's visible shape; only the touch picking reads it.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class RealTouchCollider : public engine::Component {};

}  // namespace game
