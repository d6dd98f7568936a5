// Marker on a move place's child: the object with the visible mesh.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class MovePlaceTileMesh : public engine::Component {};

}  // namespace game
