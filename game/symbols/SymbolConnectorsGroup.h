// Marks the object that holds a symbol's arms.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class SymbolConnectorsGroup : public engine::Component {};

}  // namespace game
