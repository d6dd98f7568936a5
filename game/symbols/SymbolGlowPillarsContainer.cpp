#include "game/symbols/SymbolGlowPillarsContainer.h"

#include "game/symbols/GlowPillarScript.h"

namespace game {

void SymbolGlowPillarsContainer::Start() {
  glowPillarScripts.clear();
  for (GlowPillarScript* p : GetComponentsInChildren<GlowPillarScript>())
    glowPillarScripts.emplace_back(p);
}

void SymbolGlowPillarsContainer::AnimateConnection(EHighlightState stateIn) {
  for (const auto& p : glowPillarScripts)
    if (p) p->AnimateConnection(stateIn);
}

}  // namespace game
