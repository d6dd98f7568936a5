/*
 * Shows or hides the bend by its scale: the placed scale is remembered once, creation sets the
 * scale to zero, connected states restore it at once and OFF shrinks it away. The material follows
 * the state, and ChangeColor changes that alone.
 */
#include "game/networks/ConnectorLineBend.h"

#include "engine/Tween.h"
#include "game/symbols/SymbolNames.h"

namespace game {

namespace {

bool IsShownState(EHighlightState stateIn) {
  return stateIn == EHighlightState::GOOD || stateIn == EHighlightState::ERROR ||
         stateIn == EHighlightState::OFF_BUT_CONNECT;
}

}  // namespace

void ConnectorLineBend::Awake() {
  RememberCreationScale();
  FindRenderer();
  // Out of sight until a connection across an edge shows it.
  transform().SetLocalScale(engine::Vector3::zero());
}

void ConnectorLineBend::RememberCreationScale() {
  // Recorded once only; a later call could find the bend hidden and would take zero as the scale
  // to return to.
  if (hasOriginalScale) return;
  originalScale = transform().localScale();
  hasOriginalScale = true;
}

void ConnectorLineBend::FindRenderer() {
  if (meshRenderer) return;
  meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
}

void ConnectorLineBend::AnimateConnected(EHighlightState stateIn, float distance) {
  (void)distance;
  // The owner may call before this piece's own creation ran.
  RememberCreationScale();
  FindRenderer();
  engine::Transform& t = transform();
  if (stateIn == EHighlightState::OFF) {
    // A running shrink is stopped in both branches: here a new one starts from the current size,
    // and below it would otherwise go on shrinking a bend that has just been shown.
    engine::tween::Kill(&t);
    // Hidden already: nothing to shrink (every check hides the bends of every link).
    if (t.localScale() != engine::Vector3::zero())
      engine::tween::Scale(t, engine::Vector3(0, 0, 0), kHideTime);
    SetMaterial(GetMaterialFromState(EHighlightState::OFF));
  } else if (IsShownState(stateIn)) {
    engine::tween::Kill(&t);
    t.SetLocalScale(originalScale);
    SetMaterial(GetMaterialFromState(stateIn));
  }
}

void ConnectorLineBend::ChangeColor(EHighlightState stateIn) {
  FindRenderer();
  if (IsShownState(stateIn) || stateIn == EHighlightState::OFF)
    SetMaterial(GetMaterialFromState(stateIn));
}

engine::Material* ConnectorLineBend::GetMaterialFromState(EHighlightState stateIn) {
  return engine::Resources::LoadMaterial("Materials/SymbolConnectorMat" +
                                         SymbolNames::HighlightStateName(stateIn));
}

void ConnectorLineBend::SetMaterial(engine::Material* materialIn) {
  // A missing material leaves the current one in place.
  if (!materialIn || !meshRenderer) return;
  meshRenderer->SetSharedMaterial(0, materialIn);
}

}  // namespace game
