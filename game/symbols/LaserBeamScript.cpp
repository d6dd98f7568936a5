/*
 * Turns the beam part endlessly by chaining quarter turns, 2.4 seconds for a full circle, until
 * KillAnimation ends the chain.
 */
#include "game/symbols/LaserBeamScript.h"

#include "engine/Tween.h"

namespace game {

namespace {

constexpr float kQuarterTurnTime = 0.6f;

}  // namespace

void LaserBeamScript::Start() {
  Spin();
}

void LaserBeamScript::Spin() {
  if (isKilled) return;
  engine::tween::LocalRotateBy(transform(), engine::Vector3::up(), 90, kQuarterTurnTime)
      .SetEase(engine::Ease::LINEAR)
      .OnComplete([this] { Spin(); });
}

void LaserBeamScript::KillAnimation() {
  // Set before the kill, so a later Spin call returns at once.
  isKilled = true;
  engine::tween::Kill(&transform());
}

}  // namespace game
