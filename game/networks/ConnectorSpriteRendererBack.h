// Marks a connector group's back glow sprite, for the group's shape operation.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class ConnectorSpriteRendererBack : public engine::Component {};

}  // namespace game
