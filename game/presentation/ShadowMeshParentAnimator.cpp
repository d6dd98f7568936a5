/*
 * Tweens the local z scale of a shadow's parent, either in an endless random loop or to a given
 * stretch and back. Awake stores the z scale that AnimateTileOffPosition returns to.
 */
#include "game/presentation/ShadowMeshParentAnimator.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Tween.h"

namespace game {

void ShadowMeshParentAnimator::Awake() {
  shadowMesh = GetComponentInChildren<ShadowMeshScript>();
  originalZ = transform().localScale().z;
}

void ShadowMeshParentAnimator::AnimateGrow() {
  const float to = engine::Random::Range(2.0f, 5.0f);
  const float seconds = engine::Random::Range(3.0f, 7.0f);
  const float delay = engine::Random::Range(0.0f, 1.0f);
  // Loops without end, until one of the two methods below kills the tweens on this transform.
  engine::tween::ScaleAxis(transform(), 2, to, seconds)
      .SetDelay(delay)
      .SetLoops(-1, engine::LoopType::YOYO);
}

void ShadowMeshParentAnimator::AnimateTileOnPosition(float delay, float ratio) {
  engine::tween::Kill(&transform());
  // The stretch is the inverse of the ratio: 0.5 gives 2. A ratio near zero would divide by zero,
  // so it gets 1.25.
  const float to = std::fabs(ratio) < 1e-6f ? 1.25f : 1 / ratio;
  engine::tween::ScaleAxis(transform(), 2, to, kStretchSeconds)
      .SetDelay(delay)
      .SetEase(engine::Ease::IN_QUAD);
}

void ShadowMeshParentAnimator::AnimateTileOffPosition(float delay) {
  engine::tween::Kill(&transform());
  engine::tween::ScaleAxis(transform(), 2, originalZ, kStretchSeconds)
      .SetDelay(delay)
      .SetEase(engine::Ease::IN_QUAD);
}

}  // namespace game
