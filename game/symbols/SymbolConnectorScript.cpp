/*
 * Shows and hides one arm according to the highlight state. Awake sets up an arm that has a line
 * bend: SetUpOnTile finds the tile and the display pieces, fixes the shown and hidden positions
 * and then hides the arm. After that AnimateConnected is the single entry for state changes; it
 * records the state, drives the line start, bend and waterfall, moves and scales the arm and swaps
 * its material. Without a tile it only records the state.
 */
#include "game/symbols/SymbolConnectorScript.h"

#include <string>

#include "engine/Tween.h"
#include "game/core/MathHelper.h"
#include "game/networks/ConnectorLineBend.h"
#include "game/networks/ConnectorLineStart.h"
#include "game/networks/ConnectorWaterfall.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/SymbolConnectorRynna.h"
#include "game/symbols/SymbolNames.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::Vector3;

namespace {

constexpr float kHiddenLocalZ = 0.2f;
constexpr float kAnimationTime = 0.1f;
constexpr float kHiddenWidth = 0.01f;
constexpr float kDefaultWidth = 0.275f;
constexpr float kHexaWidth = 0.215f;
constexpr float kRealHexaWidth = 0.475f;

// How far an arm sits from its symbol's outline differs per shape.
float ArmShiftForSymbolType(ESymbolType typeIn) {
  switch (typeIn) {
    case ESymbolType::CIRCLE:
      return -0.05f;
    case ESymbolType::SQUARE:
      return -0.05f;
    case ESymbolType::HEXA:
      return 0.04f;
    case ESymbolType::REAL_HEXA:
      return -0.2f;
    default:
      return 0;
  }
}

// Falls back to searching the tile's children when the tile reports no symbol. NONE, for no tile
// or no symbol, leads to a zero shift and the default width.
ESymbolType SymbolTypeOfTile(TileScript* tile) {
  FeatureSymbolScript* symbol = tile ? tile->GetSymbol() : nullptr;
  if (!symbol && tile) symbol = tile->GetComponentInChildren<FeatureSymbolScript>();
  return symbol ? symbol->GetSymbolType() : ESymbolType::NONE;
}

}  // namespace

void SymbolConnectorScript::Awake() {
  // An arm without a bend skips the setup here, so its tileParent stays unset and AnimateConnected
  // only stores the state.
  if (!connectorLineBend) return;
  ActivateConnectorLineBend();
  SetUpOnTile();
}

void SymbolConnectorScript::SetUpOnTile() {
  connectorRynna = GetComponentInChildren<SymbolConnectorRynna>();
  FindConnectorWaterfall();
  engine::Transform* t = &transform();
  // The tile is expected exactly four levels above the arm. A shorter hierarchy ends the loop with
  // null and leaves the arm without a tile.
  for (int i = 0; i < 4 && t; ++i) t = t->parent();
  tileParent = t ? t->gameObject().GetComponent<TileScript>() : nullptr;
  meshRenderers.clear();
  for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>())
    meshRenderers.emplace_back(r);

  // The shift runs along the arm's own right vector, so a circle's arm moves 0.05 backwards and a
  // HEXA arm 0.04 forwards. It must come before originalPosition is stored, as the shown position
  // includes it.
  if (tileParent && tileParent->GetFeatureType() == EFeatureType::SYMBOLS) {
    const float shift = ArmShiftForSymbolType(SymbolTypeOfTile(tileParent.get()));
    transform().SetPosition(transform().position() + transform().right() * shift);
  }

  // Taken from the current position, so the setup is meant for an arm that is not yet hidden. A
  // repeated call would add the shift again and store the hidden z as the shown one.
  originalPosition = transform().localPosition();
  hiddenPosition = Vector3(originalPosition.x, originalPosition.y, kHiddenLocalZ);
  transform().SetLocalPosition(hiddenPosition);

  // Comes last because it uses the tile, the renderers and hiddenPosition set above.
  AnimateConnected(EHighlightState::OFF, 0, false);
}

// Gives the x scale of a shown arm. HEXA and REAL_HEXA symbols have their own widths, while other
// shapes and tiles without the SYMBOLS feature use 0.275.
float SymbolConnectorScript::ShownWidth() const {
  if (tileParent && tileParent->GetFeatureType() == EFeatureType::SYMBOLS) {
    const ESymbolType type = SymbolTypeOfTile(tileParent.get());
    if (type == ESymbolType::HEXA) return kHexaWidth;
    if (type == ESymbolType::REAL_HEXA) return kRealHexaWidth;
  }
  return kDefaultWidth;
}

void SymbolConnectorScript::AnimateConnected(EHighlightState stateIn, float distance,
                                             bool isPerpendicular) {
  (void)distance;
  if (!tileParent) {
    // Still recorded, because the owner reads symbolState back even from arms that show nothing.
    symbolState = stateIn;
    return;
  }
  // Arms of laser tiles stay invisible.
  if (tileParent->GetFeatureType() == EFeatureType::SYMBOL_LASERS) {
    // Only the drawing is switched off; the state, tweens and materials below are still handled.
    for (const auto& r : meshRenderers)
      if (r) r->SetEnabled(false);
  }
  const float width = ShownWidth();
  symbolState = stateIn;

  if (connectorLineStart) AnimateConnectorLineStart(stateIn);
  if (connectorLineBend) AnimateConnectorLineBend(stateIn, isPerpendicular);

  engine::Transform& t = transform();
  switch (stateIn) {
    case EHighlightState::GOOD:
    case EHighlightState::ERROR:
      // A hide may still be running, and its move would pull the arm back to hiddenPosition after
      // it was placed.
      engine::tween::Kill(&t);
      t.SetLocalPosition(originalPosition);
      // Keeps the current x scale, so the arm widens from wherever the last tween left it, while y
      // and z go to 1 at once.
      t.SetLocalScale(Vector3(t.localScale().x, 1, 1));
      engine::tween::Scale(t, Vector3(width, 1, 1), kAnimationTime);
      SetMaterial(GetMaterialFromState(stateIn));
      ShowConnectorWaterfall(true);
      break;
    case EHighlightState::OFF:
      engine::tween::Kill(&t);
      // Slides back and narrows to 0.01 at the same time, both in 0.1 seconds, instead of jumping
      // as the shown position does.
      engine::tween::LocalMove(t, hiddenPosition, kAnimationTime);
      engine::tween::Scale(t, Vector3(kHiddenWidth, 1, 1), kAnimationTime);
      ShowConnectorWaterfall(false);
      SetMaterial(GetMaterialFromState(EHighlightState::OFF));
      break;
    case EHighlightState::OFF_BUT_CONNECT:
      engine::tween::Kill(&t);
      ShowConnectorWaterfall(true);
      t.SetLocalPosition(originalPosition);
      t.SetLocalScale(Vector3(t.localScale().x, 1, 1));
      engine::tween::Scale(t, Vector3(width, 1, 1), kAnimationTime);
      SetMaterial(GetMaterialFromState(EHighlightState::OFF_BUT_CONNECT));
      break;
    default:
      break;
  }
}

TileScript* SymbolConnectorScript::ReleaseOnMove() {
  SymbolConnectorScript* other = GetConnectedConnector();
  AnimateConnected(EHighlightState::OFF, 0, false);
  if (!other) return nullptr;
  other->SetConnectedConnector(nullptr);
  other->AnimateConnected(EHighlightState::OFF, 0, false);
  return other->GetTileParent();
}

SymbolConnectorScript* SymbolConnectorScript::FindByDirection(
    const std::vector<engine::Ref<SymbolConnectorScript>>& arms, Vector3 directionIn) {
  for (const auto& arm : arms) {
    if (arm && MathHelper::CompareVectorsRoundTo(arm->transform().right(), directionIn, 1))
      return arm.get();
  }
  return nullptr;
}

engine::Material* SymbolConnectorScript::GetMaterialFromState(EHighlightState stateIn) {
  return engine::Resources::LoadMaterial("Materials/SymbolConnectorMat" +
                                         SymbolNames::HighlightStateName(stateIn));
}

void SymbolConnectorScript::SetMaterial(engine::Material* materialIn) {
  if (!materialIn || meshRenderers.empty() || !meshRenderers.front()) return;
  // The first renderer's material list is the template for all pieces. With slots A and B there,
  // every piece ends up with the new material in slot 0 and B in slot 1. If the first renderer is
  // gone, nothing changes.
  std::vector<engine::Material*> materials = meshRenderers.front()->sharedMaterials;
  if (materials.empty()) materials.resize(1);
  materials[0] = materialIn;
  for (const auto& r : meshRenderers) {
    if (!r) continue;
    for (size_t i = 0; i < materials.size(); ++i) r->SetSharedMaterial(i, materials[i]);
  }
  // The queue is stored on the materials, so it has to be set again after they are replaced.
  if (connectorRynna) connectorRynna->UpdateRenderQueue();
}

void SymbolConnectorScript::CallCheckConnectionsOnTileParent() {
  if (!tileParent) return;
  // Only receives the result, which is not used here.
  bool connected = false;
  tileParent->CheckConnections(connected);
}

void SymbolConnectorScript::SetConnectorLineStart(ConnectorLineStart* clsIn) {
  connectorLineStart = clsIn;
}
void SymbolConnectorScript::ActivateConnectorLineBend() {
  if (connectorLineBend) connectorLineBend->gameObject().SetActive(true);
}
void SymbolConnectorScript::FindConnectorWaterfall() {
  connectorWaterfall = GetComponentInChildren<ConnectorWaterfall>();
}
void SymbolConnectorScript::AnimateConnectorLineStart(EHighlightState stateIn) {
  if (connectorLineStart) connectorLineStart->AnimateConnected(stateIn, 0.5f);
}
void SymbolConnectorScript::AnimateConnectorLineBend(EHighlightState stateIn,
                                                     bool isPerpendicular) {
  if (!connectorLineBend) return;
  // The bend plays its full animation for a perpendicular connection or when going OFF. A straight
  // connection, such as GOOD with isPerpendicular false, only recolours it.
  if (isPerpendicular || stateIn == EHighlightState::OFF)
    connectorLineBend->AnimateConnected(stateIn, 0.5f);
  else
    connectorLineBend->ChangeColor(stateIn);
}
void SymbolConnectorScript::ShowConnectorWaterfall(bool state) {
  if (connectorWaterfall) connectorWaterfall->Show(state);
}

}  // namespace game
