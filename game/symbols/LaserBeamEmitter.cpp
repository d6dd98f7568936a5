/*
 * Swaps the emitter's state material, which is loaded by a name built from the state.
 */
#include "game/symbols/LaserBeamEmitter.h"

#include "game/symbols/SymbolNames.h"

namespace game {

void LaserBeamEmitter::Awake() {
  meshRenderer = GetComponent<engine::MeshRenderer>();
}

void LaserBeamEmitter::AnimateConnection(EHighlightState stateIn) {
  SetMaterial(GetMaterialFromState(stateIn));
}

engine::Material* LaserBeamEmitter::GetMaterialFromState(EHighlightState stateIn) {
  return engine::Resources::LoadMaterial("Materials/SymbolFillMat" +
                                         SymbolNames::HighlightStateName(stateIn));
}

void LaserBeamEmitter::SetMaterial(engine::Material* materialIn) {
  if (!materialIn) return;
  // Covers a call that comes before Awake has stored the renderer. A null material returns earlier
  // and leaves the current one in place.
  if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
  if (!meshRenderer) return;
  meshRenderer->SetSharedMaterial(1, materialIn);
}

}  // namespace game
