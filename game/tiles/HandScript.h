// One hand of the gripping character. Its parent is the arm: the arm's right vector is where
// the hand reaches, and the arm's length runs along it. The hand keeps what its grip holds, so
// that letting go undoes exactly that.
//
//   if (tile.RaycastForHandConnection(hand, hand.ReachDirection())) ...  // Connect() played
//   hand.Disconnect();                                                   // back to rest
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"

namespace game {

class TileGroupScript;
class TileTouchCollider;

class HandScript : public engine::Component {
 public:
  bool isConnected = false;
  // The hand's local rotation at creation: its open, resting pose.
  engine::Quaternion originalRotation;
  // What the current grip holds: one link to each of these groups (a group reached twice is
  // listed twice), and the touch colliders it made draggable.
  std::vector<engine::Ref<TileGroupScript>> heldGroups;
  std::vector<engine::Ref<TileTouchCollider>> madeDraggable;

  void Awake() override;

  // The direction the hand reaches: its arm's right vector.
  engine::Vector3 ReachDirection() const;

  void Connect();
  void AnimateNoConnection();
  void AnimateNoConnectionBack();
  void Disconnect();
  // Stops the hand's and arm's tweens and shows the pose of `isConnected` at once.
  void ShowRestingPose();

  // How far the hand turns (about its local y) when it grips and when it reaches for nothing,
  // and how long the arm grows while reaching (its length is 1 at rest).
  static constexpr float kGripTurn = -130;
  static constexpr float kReachTurn = -80;
  static constexpr float kReachedLength = 1.5f;

 private:
  engine::Transform* Arm() const { return transform().parent(); }
  void TweenArmLength(float length, float duration);
};

}  // namespace game
