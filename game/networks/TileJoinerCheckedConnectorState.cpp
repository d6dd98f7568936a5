/*
 * Pairs a joiner pointer with a searched flag, storing both as given without checking that they
 * agree.
 */
#include "game/networks/TileJoinerCheckedConnectorState.h"

#include "game/networks/FeatureSymbolJoiner.h"

namespace game {

TileJoinerCheckedConnectorState::TileJoinerCheckedConnectorState(FeatureSymbolJoiner* tileIn,
                                                                 bool wasCheckedIn)
    : connectedTile(tileIn), wasChecked(wasCheckedIn) {}

}  // namespace game
