/*
 * Forwards a click to the rotator found among the tile's children, if there is one, and returns
 * GO_ON either way.
 */
#include "game/core/FeaturePlaneRotatorScript.h"

#include "game/tiles/TileScript.h"

namespace game {

EClickOutcome FeaturePlaneRotatorScript::OnTileClick(TileTouchCollider&, TileScript& tile,
                                                     TileGroupScript&) {
  if (auto* rotator = tile.GetComponentInChildren<FeaturePlaneRotatorScript>())
    rotator->Rotate(tile.GetMoveTileUnder());
  return EClickOutcome::GO_ON;
}

}  // namespace game
