/*
 * Records the block's starting scale, its renderer and three materials once, at creation, and
 * applies none of them itself.
 */
#include "game/tiles/TileBGScript.h"

namespace game {

void TileBGScript::Awake() {
  originalScale = transform().localScale();
  meshRenderer = GetComponent<engine::MeshRenderer>();
  materialNormal = engine::Resources::LoadMaterial("Materials/SymbolBGMat");
  materialDimmed = engine::Resources::LoadMaterial("Materials/SymbolBGMatDimmed");
  materialUnmovable = engine::Resources::LoadMaterial("Materials/SymbolBGMatUnmovable");
}

}  // namespace game
