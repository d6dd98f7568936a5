// Marks the arrow that shows which way a mechanism turns or slides its board.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class PlaneRotatorArrowScript : public engine::Component {};

}  // namespace game
