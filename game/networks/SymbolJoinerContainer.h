// Marks the child of a joiner piece that places and turns the piece's mesh and nodes.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class SymbolJoinerContainer : public engine::Component {};

}  // namespace game
