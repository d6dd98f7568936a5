// Marker on a move place's child: the collider the move rays look for.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class MovePlaceCollider : public engine::Component {};

}  // namespace game
