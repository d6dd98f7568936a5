// One glow pillar of a symbol: rises and breathes while the symbol is connected.
#pragma once

#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class GlowPillarScript : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Material> materialError;
  engine::Ref<engine::Material> materialGood;

  void Awake() override;
  void AnimateConnection(EHighlightState stateIn);
  void LoopBeam();

 private:
  void StopTweens();
  // Sprites draw without materials here: the pillar takes the material's colour.
  void SetMaterial(engine::Material* materialIn);
};

}  // namespace game
