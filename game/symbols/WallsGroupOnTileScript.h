// Marks the object that holds a tile's walls.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class WallsGroupOnTileScript : public engine::Component {};

}  // namespace game
