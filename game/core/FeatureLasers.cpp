/*
 * Hands the step before a click turn to the group.
 */
#include "game/core/FeatureLasers.h"

#include "game/tiles/TileGroupScript.h"

namespace game {

void FeatureLasers::BeforeClickTurn(TileGroupScript& group) {
  group.LookForBlockedTilesLasersOnMoveStart();
}

}  // namespace game
