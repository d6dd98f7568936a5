/*
 * Colours and pops the pad for GOOD and ERROR and shrinks it to nothing for OFF. Start sets the
 * scale to zero, so the pad is hidden until a state shows it.
 */
#include "game/symbols/LaserBeamPodkladka.h"

#include "engine/Tween.h"

namespace game {

using engine::Vector3;

namespace {

constexpr float kColorTime = 0.2f;
constexpr float kShownScale = 0.015f;
constexpr float kPunch = 0.009f;
constexpr float kPunchTime = 0.35f;
constexpr float kHideTime = 0.2f;

}  // namespace

void LaserBeamPodkladka::Start() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  transform().SetLocalScale(Vector3::zero());
}

void LaserBeamPodkladka::AnimateConnection(EHighlightState stateIn) {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  // Stops both the scale and the colour tween, so a running hide cannot shrink a pad that is being
  // shown again.
  engine::tween::Kill(&transform());
  if (spriteRenderer) engine::tween::Kill(spriteRenderer.get());
  switch (stateIn) {
    case EHighlightState::GOOD:
    case EHighlightState::ERROR:
      if (spriteRenderer)
        engine::tween::Color(
            *spriteRenderer,
            stateIn == EHighlightState::GOOD ? engine::Color::green() : engine::Color::red(),
            kColorTime);
      // The punch swings around the current scale, so the full shown scale must be set first.
      transform().SetLocalScale(Vector3::one() * kShownScale);
      engine::tween::PunchScale(transform(), Vector3::one() * kPunch, kPunchTime, 0, 0);
      break;
    case EHighlightState::OFF:
      engine::tween::Scale(transform(), Vector3::zero(), kHideTime);
      break;
    default:
      break;
  }
}

}  // namespace game
