/*
 * Fades the glow to the state's colour and then turns it endlessly. Each AnimateConnection stops
 * the running fade or spin first, so spin chains do not pile up.
 */
#include "game/symbols/LaserBeamPodkladkaGlow.h"

#include "engine/Tween.h"

namespace game {

namespace {

constexpr float kColorTime = 0.1f;
constexpr float kQuarterTurnTime = 0.3f;

}  // namespace

void LaserBeamPodkladkaGlow::Start() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  // The glow stays switched off; its colour and spin still follow the state.
  if (spriteRenderer) spriteRenderer->SetEnabled(false);
}

void LaserBeamPodkladkaGlow::StopTweens() {
  engine::tween::Kill(&transform());
  if (spriteRenderer) engine::tween::Kill(spriteRenderer.get());
}

void LaserBeamPodkladkaGlow::AnimateConnection(EHighlightState stateIn) {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  StopTweens();
  // Other states end here, with the glow stopped at its current angle and colour.
  if (stateIn != EHighlightState::GOOD && stateIn != EHighlightState::ERROR) return;
  if (!spriteRenderer) return;
  engine::tween::Color(
      *spriteRenderer,
      stateIn == EHighlightState::GOOD ? engine::Color::green() : engine::Color::red(), kColorTime)
      .OnComplete([this] { Spin(); });
}

// Each quarter turn starts the next on completion, so a full turn takes 4 x 0.3 = 1.2 seconds.
// Killing the transform's tween breaks the chain.
void LaserBeamPodkladkaGlow::Spin() {
  engine::tween::LocalRotateBy(transform(), engine::Vector3::forward(), 90, kQuarterTurnTime)
      .SetEase(engine::Ease::LINEAR)
      .OnComplete([this] { Spin(); });
}

}  // namespace game
