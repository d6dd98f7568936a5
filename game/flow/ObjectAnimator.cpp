/*
 * Awake records the object's home and moves it to the far end, and StartAnimateLevelStart sends it
 * back with a tween. Each flight is counted with the level animation manager when it is scheduled
 * and uncounted when it lands or is skipped. The flag counted_ keeps those two calls paired, and
 * skipped_ rules out a later flight.
 */
#include "game/flow/ObjectAnimator.h"

#include "engine/Random.h"
#include "game/core/Enums.h"
#include "game/core/GameManagerScript.h"
#include "game/flow/LevelAnimationManager.h"
#include "game/tiles/TileScript.h"

namespace game {

void ObjectAnimator::Awake() {
  tileScript = GetComponentInChildren<TileScript>();
  lineTilesNoBG = tileScript && tileScript->tileMovingType == ETileMovingType::STATIONARY_NO_BG;
  originalPosition = transform().position();
  const engine::Vector3 away = transform().forward() * kDistance;
  targetPosition = fromUp ? originalPosition - away : originalPosition + away;
  // The flight runs in the parent's space (which stays put meanwhile), so that the object
  // lands exactly where it was built, to the last bit.
  originalLocal_ = transform().localPosition();
  const engine::Transform* parent = transform().parent();
  targetLocal_ = parent ? parent->InverseTransformPoint(targetPosition) : targetPosition;
  // SkipFlight may have come before Awake; such an object never leaves its home.
  if (!skipped_) transform().SetLocalPosition(targetLocal_);
}

void ObjectAnimator::Start() {
  // Touches are refused while the level animates in.
  if (GameManagerScript* gm = GameManagerScript::Get(); gm && !skipped_)
    gm->IsLevelAnimation = true;
}

void ObjectAnimator::StartAnimateLevelStart() {
  // A second call must not count the same object twice.
  if (skipped_ || counted_) return;
  const float r = engine::Random::Range(0.0f, kMaxRandomDelay);
  LevelAnimationManager* manager = LevelAnimationManager::Get();
  float delay = lineTilesNoBG ? kLineTileDelay : r;
  // On a multi-plane level a line tile waits 1 + 0.5 s and flies 0.7 s, landing after 2.2 s; other
  // objects land after 2 to 2.6 s.
  if (manager && manager->isMultiPlaneLevel) delay += kMultiPlaneExtraDelay;
  const float duration = lineTilesNoBG ? kLineTileDuration : kDuration;
  counted_ = true;
  if (manager) manager->IncrementAnimatingObjects();
  flight_ = engine::tween::LocalMove(transform(), originalLocal_, duration)
                .SetDelay(delay)
                .SetEase(engine::Ease::OUT_CIRC)
                .OnComplete([this] { OnAnimateInComplete(); });
}

void ObjectAnimator::OnAnimateInComplete() {
  // Both the tween's end and SkipFlight come here, so only the first call for a counted flight may
  // lower the manager's count.
  if (!counted_) return;
  counted_ = false;
  if (LevelAnimationManager* manager = LevelAnimationManager::Get()) {
    manager->DecrementAnimatingObjects();
    manager->TryCheckConnectionsOnStart();
  }
}

void ObjectAnimator::SkipFlight() {
  if (skipped_) return;
  skipped_ = true;
  flight_.Kill(false);
  // Before Awake the home position has not been recorded yet, so there is nothing to restore.
  if (awoken()) transform().SetLocalPosition(originalLocal_);
  OnAnimateInComplete();
}

}  // namespace game
