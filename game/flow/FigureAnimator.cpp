/*
 * Centres the figure's parent on its turning point and plays the exit. AnimateOut remembers the
 * local pose, then starts a turn and a lift with one shared delay, and the end of the lift starts
 * the flight. CancelOut stops the tweens and restores that pose if out_ says one was stored.
 */
#include "game/flow/FigureAnimator.h"

#include <vector>

#include "engine/Audio.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "game/core/AudioConfig.h"

namespace game {

FigureAnimator* FigureAnimator::Get() {
  return engine::FindSingleton<FigureAnimator>();
}

void FigureAnimator::Awake() {
  if (!centerTransform) return;
  engine::Transform& self = transform();
  // Works on a copy of the list, since detaching changes the original. The children must be
  // detached before the parent moves, or they would move along.
  const std::vector<engine::Transform*> children = self.children();
  for (engine::Transform* child : children) child->SetParent(nullptr, true);
  self.SetPosition(centerTransform->position());
  for (engine::Transform* child : children) child->SetParent(&self, true);
}

void FigureAnimator::AnimateOut() {
  const int d = engine::Random::Range(0, 5);
  const float delay = static_cast<float>(d) / 10 + 0.5f;
  engine::AudioManager::Play(AudioConfig::VIRRA_ANIMATE_OUT, 0.4f, 1, 0.5f);
  engine::Transform& t = transform();
  // Only the first call stores the pose; a repeat in mid-flight would otherwise record a lifted
  // position as the one to return to.
  if (!out_) {
    out_ = true;
    localPositionBeforeOut_ = t.localPosition();
    localRotationBeforeOut_ = t.localRotation();
  }
  engine::tween::LocalRotate(t, t.localRotation() * engine::Quaternion::Euler(0, 90, 0),
                             kTurnSeconds)
      .SetDelay(delay);
  // From a local height of 2 the figure lifts to 5 and then flies to 40.
  const float lifted = t.localPosition().y + kLift;
  engine::tween::LocalMoveAxis(t, 1, lifted, kLiftSeconds)
      .SetDelay(delay)
      .SetEase(engine::Ease::IN_BACK)
      .OnComplete([&t, lifted] {
        engine::tween::LocalMoveAxis(t, 1, lifted + kFly, kFlySeconds)
            .SetEase(engine::Ease::LINEAR);
      });
}

void FigureAnimator::CancelOut() {
  // Killed before the pose is restored, so that no running tween overwrites it.
  engine::tween::Kill(&transform());
  if (!out_) return;
  out_ = false;
  transform().SetLocalPosition(localPositionBeforeOut_);
  transform().SetLocalRotation(localRotationBeforeOut_);
}

}  // namespace game
