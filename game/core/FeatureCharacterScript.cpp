#include "game/core/FeatureCharacterScript.h"

namespace game {

EClickOutcome FeatureCharacterScript::OnTileClick(TileTouchCollider&, TileScript&,
                                                  TileGroupScript&) {
  // The grip comes with the character's hands; a tile without them has nothing to toggle.
  return EClickOutcome::GO_ON;
}

}  // namespace game
