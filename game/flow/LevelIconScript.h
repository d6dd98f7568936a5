// Marks a level icon of the level-select screen.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class LevelIconScript : public engine::Component {};

}  // namespace game
