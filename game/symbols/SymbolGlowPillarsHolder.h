// Marker below a symbol; it does nothing when it runs.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class SymbolGlowPillarsHolder : public engine::Component {};

}  // namespace game
