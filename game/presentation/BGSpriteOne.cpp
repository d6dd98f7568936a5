/*
 * Turns a progress value into a colour and tweens the sprite to it. The last value is kept in
 * currentValue, so a theme change can swap the neutral and good colours and then replay the same
 * progress with them. The pulses work on the transform and the colours on the sprite renderer, so
 * stopping one doesn't stop the other.
 */
#include "game/presentation/BGSpriteOne.h"

#include <cmath>

#include "engine/Tween.h"
#include "engine/World.h"

namespace game {

namespace {

engine::Color Lerp(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace

BGSpriteOne* BGSpriteOne::Get() {
  return engine::FindSingleton<BGSpriteOne>();
}

void BGSpriteOne::Awake() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

std::optional<engine::Color> BGSpriteOne::ColorFor(float v) const {
  // Each half of the range is stretched to 0 to 1: 0.25 gives t = 0.5 between conflict and
  // neutral, and 0.75 gives t = 0.5 between neutral and good. At 0.5 the second half starts with t
  // = 0, which is neutral.
  const float t = v < 0.5f ? 2 * v : 2 * v - 1;
  if (std::isnan(t)) return std::nullopt;
  return v < 0.5f ? Lerp(colorConflict, colorNeutral, t) : Lerp(colorNeutral, colorGood, t);
}

void BGSpriteOne::SetColorBetween01(float v, bool slow) {
  currentValue = v;
  std::optional<engine::Color> to = ColorFor(v);
  if (!to || !spriteRenderer) return;
  // Stops the previous colour tween so that two don't pull the sprite towards different colours.
  engine::tween::Kill(spriteRenderer.get());
  engine::tween::Color(*spriteRenderer, *to, slow ? 3.0f : 1.0f);
}

void BGSpriteOne::ChangeColorTo(BGGradientScript::EColorType type) {
  using T = BGGradientScript::EColorType;
  switch (type) {
    case T::RED:
      colorGood = colorGoodRed;
      colorNeutral = colorNeutralRed;
      break;
    case T::BLUE:
      colorGood = colorGoodBlue;
      colorNeutral = colorNeutralBlue;
      break;
    case T::GREEN:
      colorGood = colorGoodGreen;
      colorNeutral = colorNeutralGreen;
      break;
    case T::YELLOW:
      colorGood = colorGoodYellow;
      colorNeutral = colorNeutralYellow;
      break;
    default:
      return;
  }
  // Before any progress is shown the value is -1, so only the palette changes. The conflict colour
  // is the same in every theme.
  if (currentValue >= 0) SetColorBetween01(currentValue, true);
}

void BGSpriteOne::AnimateOut() {
  // Completed, not dropped: a punch cut short would leave the circle at its swollen size.
  engine::tween::Kill(&transform(), true);
  engine::tween::PunchScale(transform(), {0.9f, 0.9f, 0.9f}, 3, 0, 0);
}

void BGSpriteOne::BlinkOK() {
  // Completed, not dropped: a punch cut short would leave the circle at its swollen size.
  engine::tween::Kill(&transform(), true);
  engine::tween::PunchScale(transform(), {0.3f, 0.3f, 0.3f}, 0.5f, 0, 0);
}

}  // namespace game
