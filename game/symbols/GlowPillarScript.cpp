#include "game/symbols/GlowPillarScript.h"

#include "engine/Random.h"
#include "engine/Tween.h"

namespace game {

using engine::Vector3;

namespace {

constexpr float kRiseTime = 0.3f;
constexpr float kErrorHeight = 0.07f;
constexpr float kGoodHeight = 0.1f;
constexpr float kGoodAlpha = 0.5f;

}  // namespace

void GlowPillarScript::Awake() {
  spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>();
  materialError = engine::Resources::LoadMaterial("Materials/GlowPillarBeamMatERROR");
  materialGood = engine::Resources::LoadMaterial("Materials/GlowPillarBeamMatGOOD");
}

void GlowPillarScript::StopTweens() {
  engine::tween::Kill(&transform());
  if (spriteRenderer) engine::tween::Kill(spriteRenderer.get());
}

void GlowPillarScript::SetMaterial(engine::Material* materialIn) {
  if (!materialIn || !spriteRenderer) return;
  const float alpha = spriteRenderer->color.a;
  engine::Color c = materialIn->color();
  c.a = alpha;
  spriteRenderer->color = c;
}

void GlowPillarScript::AnimateConnection(EHighlightState stateIn) {
  const float delay = engine::Random::Range(0.2f, 0.4f);
  const Vector3 s = transform().localScale();
  switch (stateIn) {
    case EHighlightState::OFF:
      StopTweens();
      engine::tween::Scale(transform(), Vector3(s.x, 0, s.z), kRiseTime)
          .SetDelay(delay)
          .SetEase(engine::Ease::OUT_BACK);
      break;
    case EHighlightState::ERROR:
      StopTweens();
      engine::tween::Scale(transform(), Vector3(s.x, kErrorHeight, s.z), kRiseTime)
          .SetDelay(delay)
          .SetEase(engine::Ease::OUT_BACK)
          .OnComplete([this] { LoopBeam(); });
      SetMaterial(materialError.get());
      break;
    case EHighlightState::GOOD:
      StopTweens();
      engine::tween::Scale(transform(), Vector3(s.x, kGoodHeight, s.z), kRiseTime)
          .SetDelay(delay)
          .SetEase(engine::Ease::OUT_BACK)
          .OnComplete([this] { LoopBeam(); });
      SetMaterial(materialGood.get());
      if (spriteRenderer)
        engine::tween::Fade(*spriteRenderer, kGoodAlpha, kRiseTime).SetDelay(delay);
      break;
    default:
      break;
  }
}

void GlowPillarScript::LoopBeam() {
  const Vector3 s = transform().localScale();
  const int n = engine::Random::Range(20, 30);
  engine::tween::Scale(transform(), Vector3(s.x, static_cast<float>(n) / 1000.0f, s.z),
                       engine::Random::Range(1.0f, 3.0f))
      .SetEase(engine::Ease::LINEAR)
      .OnComplete([this] { LoopBeam(); });
}

}  // namespace game
