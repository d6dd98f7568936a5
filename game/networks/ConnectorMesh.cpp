/*
 * Turns a line state into the material of the drawn segment.
 */
#include "game/networks/ConnectorMesh.h"

#include "engine/Resources.h"
#include "game/networks/ConnectorGroupScript.h"
#include "game/symbols/SymbolNames.h"

namespace game {

void ConnectorMesh::Awake() {
  meshRenderer = GetComponent<engine::MeshRenderer>();
  connectorGroupParent = GetComponentInParent<ConnectorGroupScript>();
  // Needs the renderer found above; without it the segment would keep the material it was placed
  // with.
  AnimateSprites(EHighlightState::OFF_BUT_CONNECT);
}

void ConnectorMesh::AnimateSprites(EHighlightState stateIn) {
  switch (stateIn) {
    case EHighlightState::GOOD:
    case EHighlightState::ERROR:
    case EHighlightState::OFF:
    case EHighlightState::OFF_BUT_CONNECT:
      break;
    default:
      return;
  }
  // Past this point the state has a material; a failed load keeps the current one.
  if (!meshRenderer) return;
  engine::Material* material = engine::Resources::LoadMaterial(
      "Materials/SymbolConnectorMat" + SymbolNames::HighlightStateName(stateIn));
  if (material) meshRenderer->SetSharedMaterial(0, material);
}

}  // namespace game
