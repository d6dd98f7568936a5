// Holds a symbol's glow pillars and the one record that animates them all.
#pragma once

#include <vector>

#include "engine/SceneGraph.h"
#include "engine/Tween.h"
#include "game/core/Enums.h"

namespace game {

class GlowPillarScript;
class GlowPillarsAnimator;

class SymbolGlowPillarsContainer : public engine::Component {
 public:
  std::vector<engine::Ref<GlowPillarScript>> glowPillarScripts;

  void Start() override;
  void AnimateConnection(EHighlightState stateIn);

 private:
  engine::TweenHandle animation_;
  GlowPillarsAnimator* animator_ = nullptr;  // owned by animation_'s record while it runs
};

}  // namespace game
