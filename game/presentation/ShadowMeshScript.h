// The mesh of a stretchable shadow, found by its parent's animator.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class ShadowMeshScript : public engine::Component {};

}  // namespace game
