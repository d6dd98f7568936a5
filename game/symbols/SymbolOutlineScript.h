// Marker below a symbol; it does nothing when it runs.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class SymbolOutlineScript : public engine::Component {};

}  // namespace game
