/*
 * Animates a grip or a vain reach by turning the hand about its local y while its parent, the arm,
 * changes length. Connect and Disconnect record the grip in isConnected and play the matching
 * movement; AnimateNoConnection goes out and, on completion, back without touching that flag. The
 * rotation saved in Awake is the pose that every return aims for.
 */
#include "game/tiles/HandScript.h"

#include "engine/Tween.h"

namespace game {

using engine::Quaternion;

namespace {

constexpr int kArmLengthAxis = 0;  // the arm's right vector
constexpr float kGripSeconds = 0.2f;
constexpr float kReachSeconds = 0.15f;

}  // namespace

void HandScript::Awake() {
  originalRotation = transform().localRotation();
}

engine::Vector3 HandScript::ReachDirection() const {
  const engine::Transform* arm = Arm();
  return arm ? arm->right() : transform().right();
}

void HandScript::TweenArmLength(float length, float duration) {
  if (engine::Transform* arm = Arm())
    engine::tween::ScaleAxis(*arm, kArmLengthAxis, length, duration);
}

void HandScript::Connect() {
  engine::tween::Kill(&transform(), false);
  isConnected = true;
  engine::tween::LocalRotate(
      transform(), transform().localRotation() * Quaternion::Euler(0, kGripTurn, 0), kGripSeconds);
  TweenArmLength(kReachedLength, kGripSeconds);
}

void HandScript::AnimateNoConnection() {
  engine::tween::Kill(&transform(), true);
  // The callback tests this reference first, since the hand may be gone when the tween ends.
  engine::Ref<HandScript> self(this);
  engine::tween::LocalRotate(
      transform(), transform().localRotation() * Quaternion::Euler(0, kReachTurn, 0), kReachSeconds)
      .OnComplete([self] {
        if (self) self->AnimateNoConnectionBack();
      });
  TweenArmLength(kReachedLength, kReachSeconds);
}

void HandScript::AnimateNoConnectionBack() {
  engine::tween::Kill(&transform(), true);
  // The target is the saved pose, not a turn of +80 degrees, so the hand ends at rest whatever
  // angle it starts from.
  engine::tween::LocalRotate(transform(), originalRotation, kReachSeconds);
  TweenArmLength(1, kReachSeconds);
}

void HandScript::Disconnect() {
  // A hand without a grip keeps playing what it plays, such as the way back from a vain reach.
  if (!isConnected) return;
  isConnected = false;
  engine::tween::Kill(&transform(), false);
  TweenArmLength(1, kGripSeconds);
  engine::tween::LocalRotate(transform(), originalRotation, kGripSeconds);
}

void HandScript::ShowRestingPose() {
  engine::tween::Kill(&transform(), false);
  // Counted from the saved pose, not the current one, so a tween stopped halfway leaves no trace:
  // a grip is exactly -130 degrees from rest.
  transform().SetLocalRotation(isConnected ? originalRotation * Quaternion::Euler(0, kGripTurn, 0)
                                           : originalRotation);
  if (engine::Transform* arm = Arm()) {
    // The length tween runs on the arm, so stopping the hand's tweens does not cover it; left
    // running, it would overwrite the scale set below.
    engine::tween::Kill(arm, false);
    engine::Vector3 scale = arm->localScale();
    scale[kArmLengthAxis] = isConnected ? kReachedLength : 1;
    arm->SetLocalScale(scale);
  }
}

}  // namespace game
