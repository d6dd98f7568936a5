// Marks a connector group's top glow sprite, for the group's shape operation.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class ConnectorSpriteRendererTop : public engine::Component {};

}  // namespace game
