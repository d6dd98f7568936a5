// Marker on a move place's child: the object whose mesh shows the place as a target while a
// pressed group can reach it (hidden otherwise).
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class MovePlaceTileHighlight : public engine::Component {};

}  // namespace game
