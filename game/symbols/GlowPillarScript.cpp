/*
 * Finds a pillar's sprite and its two state materials on Awake, then tints the sprite on request;
 * a null material or a missing sprite leaves the colour as it is.
 */
#include "game/symbols/GlowPillarScript.h"

namespace game {

void GlowPillarScript::Awake() {
  spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>();
  materialError = engine::Resources::LoadMaterial("Materials/GlowPillarBeamMatERROR");
  materialGood = engine::Resources::LoadMaterial("Materials/GlowPillarBeamMatGOOD");
}

void GlowPillarScript::SetMaterial(engine::Material* materialIn) {
  if (!materialIn || !spriteRenderer) return;
  const float alpha = spriteRenderer->color.a;
  engine::Color c = materialIn->color();
  c.a = alpha;
  spriteRenderer->color = c;
}

}  // namespace game
