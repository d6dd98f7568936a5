// A symbol's direction registry (game/core/DirectionRegistry.h): grid direction -> record.
#pragma once

#include "game/core/DirectionRegistry.h"
#include "game/symbols/TileCheckedConnectorState.h"

namespace game {

using TileCheckedConnectorStateDictionary = DirectionRegistry<TileCheckedConnectorState>;

}  // namespace game
