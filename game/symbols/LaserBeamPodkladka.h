// The coloured pad under a laser side.
#pragma once

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class LaserBeamPodkladka : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void Start() override;
  void AnimateConnection(EHighlightState stateIn);
};

}  // namespace game
