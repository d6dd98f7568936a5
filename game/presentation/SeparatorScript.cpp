/*
 * Gives a separator's background and outlines the materials that fit a moving type. The parts are
 * looked up again at each change, so pieces added or removed since the last one are taken into
 * account.
 */
#include "game/presentation/SeparatorScript.h"

#include "engine/Renderers.h"
#include "engine/Resources.h"

namespace game {

namespace {

// A false `enable` leaves the renderer as it is and does not turn it off; the material is set
// either way.
void Show(engine::Component* part, const char* materialPath, bool enable) {
  auto* renderer = part ? part->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!renderer) return;
  if (enable) renderer->SetEnabled(true);
  // Slot 0 has to exist before it is written.
  if (renderer->sharedMaterials.empty()) renderer->sharedMaterials.resize(1);
  renderer->SetSharedMaterial(0, engine::Resources::LoadMaterial(materialPath));
}

}  // namespace

void SeparatorScript::FindParts() {
  separatorBG = GetComponentInChildren<SeparatorBGScript>(true);
  separatorOutlines.clear();
  for (SeparatorOutlineScript* o : GetComponentsInChildren<SeparatorOutlineScript>(true))
    separatorOutlines.emplace_back(o);
}

void SeparatorScript::SetMovingTypeAndActivate(ETileMovingType type) {
  tileMovingType = type;
  SetMovingTypeTo(type);
}

// Changes the look only; the stored `tileMovingType` is written by SetMovingTypeAndActivate.
void SeparatorScript::SetMovingTypeTo(ETileMovingType type) {
  FindParts();
  const char* bg = nullptr;
  bool enable = true;
  switch (type) {
    case ETileMovingType::STATIONARY:
      bg = "Materials/SymbolBGMatStationary";
      enable = false;
      break;
    case ETileMovingType::UNMOVABLE:
      bg = "Materials/SymbolBGMatUnmovable";
      break;
    case ETileMovingType::MOVABLE:
      bg = "Materials/SymbolBGMat";
      break;
    default:
      return;
  }
  Show(separatorBG.get(), bg, enable);
  for (const auto& outline : separatorOutlines)
    Show(outline.get(), "Materials/SymbolBGOutlineMatBLACK", enable);
}

}  // namespace game
