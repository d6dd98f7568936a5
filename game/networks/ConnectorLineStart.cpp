/*
 * Moves a stub between two local positions worked out at creation, one in place and one sunk into
 * the tile, and swaps its state material along the way. Awake has to find the tile and fix both
 * positions before AnimateConnected can use them; Start then sends the stub to OFF. Without a
 * tile, AnimateConnected does nothing.
 */
#include "game/networks/ConnectorLineStart.h"

#include <string>

#include "engine/Tween.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/SymbolNames.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::Vector3;

namespace {

// Counted from zero; slot 0 keeps its material whatever the state.
constexpr size_t kStateSlot = 1;

// The stub starts where the arm of each symbol shape ends.
float ShiftForSymbolType(ESymbolType typeIn) {
  switch (typeIn) {
    case ESymbolType::SQUARE:
      return 0.023f;
    case ESymbolType::CIRCLE:
      return 0.019f;
    case ESymbolType::HEXA:
      return 0.07f;
    case ESymbolType::REAL_HEXA:
      return -0.12f;
    default:
      return 0;
  }
}

}  // namespace

void ConnectorLineStart::Awake() {
  engine::Transform* t = &transform();
  // The tile is expected exactly four parents up; a shorter chain gives no tile.
  for (int i = 0; i < 4 && t; ++i) t = t->parent();
  tileParent = t ? t->gameObject().GetComponent<TileScript>() : nullptr;

  if (tileParent && tileParent->GetFeatureType() == EFeatureType::SYMBOLS) {
    FeatureSymbolScript* symbol = tileParent->GetComponentInChildren<FeatureSymbolScript>();
    const float shift = symbol ? ShiftForSymbolType(symbol->GetSymbolType()) : 0;
    // Has to come before the positions are stored, so that both include the shift. A SQUARE moves
    // the stub 0.023 along its own right, a REAL_HEXA 0.12 the other way.
    transform().SetPosition(transform().position() + transform().right() * shift);
  }
  originalPosition = transform().localPosition();
  hiddenPosition = Vector3(originalPosition.x, originalPosition.y, kHiddenLocalZ);
  transform().SetLocalPosition(hiddenPosition);
  meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
}

void ConnectorLineStart::Start() {
  // Awake only sank the stub; this also brings its scale down to `kHiddenScale`.
  AnimateConnected(EHighlightState::OFF, 0);
}

void ConnectorLineStart::AnimateConnected(EHighlightState stateIn, float distance) {
  (void)distance;
  if (!tileParent) return;
  // Only the drawing is switched off; the stub still moves and scales with the state.
  if (tileParent->GetFeatureType() == EFeatureType::SYMBOL_LASERS && meshRenderer)
    meshRenderer->SetEnabled(false);
  engine::Transform& t = transform();
  switch (stateIn) {
    case EHighlightState::OFF:
      engine::tween::Kill(&t);
      engine::tween::LocalMove(t, hiddenPosition, kHideTime);
      engine::tween::Scale(t, Vector3(kHiddenScale, kHiddenScale, kHiddenScale), kHideTime);
      SetMaterial(GetMaterialFromState(stateIn));
      break;
    case EHighlightState::GOOD:
    case EHighlightState::ERROR:
    case EHighlightState::OFF_BUT_CONNECT:
      // A hide still running would pull the stub back in after it has been put in place.
      engine::tween::Kill(&t);
      t.SetLocalPosition(originalPosition);
      t.SetLocalScale(Vector3(1, 1, 1));
      SetMaterial(GetMaterialFromState(stateIn));
      break;
    default:
      break;
  }
}

engine::Material* ConnectorLineStart::GetMaterialFromState(EHighlightState stateIn) {
  return engine::Resources::LoadMaterial("Materials/SymbolConnectorMat" +
                                         SymbolNames::HighlightStateName(stateIn));
}

void ConnectorLineStart::SetMaterial(engine::Material* materialIn) {
  if (!meshRenderer || !materialIn) return;
  meshRenderer->SetSharedMaterial(kStateSlot, materialIn);
}

void ConnectorLineStart::SetMaterials(const std::vector<engine::Material*>& materialsIn) {
  if (!meshRenderer) return;
  // Replaces the whole list, the state's slot included, until the next state change writes that
  // slot again.
  meshRenderer->sharedMaterials = materialsIn;
}

void ConnectorLineStart::CallCheckConnectionsOnTileParent() {
  if (!tileParent) return;
  bool connected = false;
  tileParent->CheckConnections(connected);
}

}  // namespace game
