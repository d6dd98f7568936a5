/*
 * Stores a mobility type and hands it to the tile two levels up, whose SetMovingTypeTo applies it;
 * without such a tile only the field changes.
 */
#include "game/tiles/TileMovingTypeScript.h"

#include "game/tiles/TileScript.h"

namespace game {

void TileMovingTypeScript::SetMovingTypeAndActivate(ETileMovingType newTypeIn) {
  tileMovingType = newTypeIn;
  engine::Transform* holder = transform().parent();
  engine::Transform* tile = holder ? holder->parent() : nullptr;
  if (TileScript* tileScript = tile ? tile->gameObject().GetComponent<TileScript>() : nullptr)
    tileScript->SetMovingTypeTo(newTypeIn);
}

}  // namespace game
