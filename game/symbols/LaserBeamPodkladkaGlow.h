// The spinning glow of a laser side's pad.
#pragma once

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class LaserBeamPodkladkaGlow : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void Start() override;
  void AnimateConnection(EHighlightState stateIn);

 private:
  void Spin();
  void StopTweens();
};

}  // namespace game
