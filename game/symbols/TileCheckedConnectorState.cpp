/*
 * Fills one direction's record with the partner and the searched flag it is given.
 */
#include "game/symbols/TileCheckedConnectorState.h"

#include "game/symbols/FeatureSymbolScript.h"

namespace game {

TileCheckedConnectorState::TileCheckedConnectorState(FeatureSymbolScript* tileIn, bool wasCheckedIn)
    : connectedTile(tileIn), wasChecked(wasCheckedIn) {}

}  // namespace game
