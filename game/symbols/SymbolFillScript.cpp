/*
 * Shows a symbol's inner fill by scale and material. Awake hides it at zero scale and picks a mesh
 * for the parent symbol's type; SetConnectionState then shows or hides it until BlinkOnLevelFinish
 * takes over for good.
 */
#include "game/symbols/SymbolFillScript.h"

#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/SymbolNames.h"

namespace game {

using engine::Vector3;

namespace {

constexpr float kFillScale = 1.1f;

engine::Material* FillMaterial(EHighlightState stateIn) {
  return engine::Resources::LoadMaterial("Materials/SymbolFillMat" +
                                         SymbolNames::HighlightStateName(stateIn));
}

}  // namespace

void SymbolFillScript::Awake() {
  meshRenderer = GetComponent<engine::MeshRenderer>();
  meshFilter = meshRenderer;
  originalScale = Vector3::one() * kFillScale;
  engine::Transform* parent = transform().parent();
  featureSymbolParent = parent ? parent->gameObject().GetComponent<FeatureSymbolScript>() : nullptr;
  // Done before the early return below, so a fill without a parent symbol starts hidden too.
  transform().SetLocalScale(Vector3::zero());

  if (!featureSymbolParent || !meshFilter) return;
  const ESymbolType type = featureSymbolParent->GetSymbolType();
  // Only the round shapes have a fill mesh of their own.
  if (type == ESymbolType::CIRCLE || type == ESymbolType::HEXA || type == ESymbolType::REAL_HEXA) {
    // If the mesh cannot be loaded, the renderer keeps the one it has, as it does for the other
    // symbol types.
    if (engine::Mesh* m = engine::Resources::LoadMesh(
            "Models/symbol_" + SymbolNames::LowerSymbolTypeName(type) + "_fill"))
      meshFilter->mesh = m;
  }
}

void SymbolFillScript::SetConnectionState(EHighlightState stateIn) {
  // Nothing in this class clears the flag, so later state changes no longer touch the fill.
  if (isBlinking) return;
  switch (stateIn) {
    case EHighlightState::OFF:
    case EHighlightState::OFF_BUT_CONNECT:
      transform().SetLocalScale(Vector3::zero());
      break;
    case EHighlightState::GOOD:
    case EHighlightState::ERROR:
      transform().SetLocalScale(originalScale);
      SetMaterial(FillMaterial(stateIn));
      break;
    default:
      break;
  }
}

void SymbolFillScript::BlinkOnLevelFinish() {
  // Set at once rather than in the callback, so a state change during the delay cannot replace the
  // look. The random delay of up to 0.199 seconds and the random speed keep several fills from
  // blinking in step. The scale is left alone, so a hidden fill stays hidden.
  isBlinking = true;
  Invoke(engine::Random::Range(0.0f, 0.199f), [this] {
    engine::Material* m = FillMaterial(EHighlightState::FINISH);
    SetMaterial(m);
    // Read after SetMaterial, so the speed goes to the newly set material.
    if (meshRenderer && meshRenderer->materialCount() > 0)
      meshRenderer->material(0)->SetFloat("_Speed", engine::Random::Range(0.350f, 0.649f));
  });
}

void SymbolFillScript::SetMaterial(engine::Material* materialIn) {
  if (materialIn && meshRenderer) meshRenderer->SetSharedMaterial(0, materialIn);
}

}  // namespace game
