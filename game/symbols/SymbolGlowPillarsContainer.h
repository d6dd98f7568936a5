// Holds a symbol's glow pillars.
#pragma once

#include <vector>

#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class GlowPillarScript;

class SymbolGlowPillarsContainer : public engine::Component {
 public:
  std::vector<engine::Ref<GlowPillarScript>> glowPillarScripts;

  void Start() override;
  void AnimateConnection(EHighlightState stateIn);
};

}  // namespace game
