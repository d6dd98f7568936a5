// One glow pillar of a symbol: rises and breathes while the symbol is connected (its symbol's
// GlowPillarsAnimator moves it).
#pragma once

#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"

namespace game {

class GlowPillarScript : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Material> materialError;
  engine::Ref<engine::Material> materialGood;

  void Awake() override;
  // Sprites draw without materials here: the pillar takes the material's colour, keeping its
  // alpha.
  void SetMaterial(engine::Material* materialIn);
};

}  // namespace game
