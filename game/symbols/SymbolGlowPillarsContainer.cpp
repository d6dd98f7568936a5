#include "game/symbols/SymbolGlowPillarsContainer.h"

#include <memory>

#include "game/symbols/GlowPillarScript.h"
#include "game/symbols/GlowPillarsAnimator.h"

namespace game {

void SymbolGlowPillarsContainer::Start() {
  glowPillarScripts.clear();
  for (GlowPillarScript* p : GetComponentsInChildren<GlowPillarScript>())
    glowPillarScripts.emplace_back(p);
}

void SymbolGlowPillarsContainer::AnimateConnection(EHighlightState stateIn) {
  if (glowPillarScripts.empty()) return;
  // The record ends once every pillar is down and still (or when killed): a new one then.
  if (!animation_.IsActive()) {
    auto animator = std::make_unique<GlowPillarsAnimator>(glowPillarScripts);
    animator_ = animator.get();
    animation_ = engine::tween::Drive(this, std::move(animator));
  }
  animator_->Animate(stateIn);
}

}  // namespace game
