// A point of a joiner piece's picture. Its collider (tag "SymbolJoinerNode") is what the
// camera counts when two pictures are compared.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class SymbolJoinerNode : public engine::Component {};

}  // namespace game
