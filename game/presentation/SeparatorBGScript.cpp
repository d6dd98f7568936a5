/*
 * Loads three background materials by path in Awake and keeps the pointers, without applying any
 * of them.
 */
#include "game/presentation/SeparatorBGScript.h"

namespace game {

void SeparatorBGScript::Awake() {
  normalMaterial = engine::Resources::LoadMaterial("Materials/SymbolBGMat");
  dimmedMaterial = engine::Resources::LoadMaterial("Materials/SymbolBGMatDimmed");
  unmovableMaterial = engine::Resources::LoadMaterial("Materials/SymbolBGMatUnmovable");
}

}  // namespace game
