/*
 * Passes a click to the group's hands, then returns GO_ON so the tile's own rule follows.
 */
#include "game/core/FeatureCharacterScript.h"

#include "game/tiles/TileGroupScript.h"

namespace game {

EClickOutcome FeatureCharacterScript::OnTileClick(TileTouchCollider&, TileScript&,
                                                  TileGroupScript& group) {
  group.ConnectHands();
  return EClickOutcome::GO_ON;
}

}  // namespace game
