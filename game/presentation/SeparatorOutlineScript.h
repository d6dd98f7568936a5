// An outline piece of a separator.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class SeparatorOutlineScript : public engine::Component {};

}  // namespace game
