// The parent of the level's figure (its boards with their places and tiles). At creation its
// pivot moves to the figure's centre, the children keeping their places; at the finish the
// figure swings a quarter turn and flies up out of view.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class FigureAnimator : public engine::Component {
 public:
  static constexpr float kTurnSeconds = 5;
  static constexpr float kLiftSeconds = 1.5f;
  static constexpr float kLift = 3;
  static constexpr float kFlySeconds = 2;
  static constexpr float kFly = 35;

  // The point the figure turns around (set by the level; none: the figure's own position).
  engine::Ref<engine::Transform> centerTransform;

  static FigureAnimator* Get();
  void Awake() override;
  void AnimateOut();
  // Stops the out animation and puts the figure back where it stood before it.
  void CancelOut();

 private:
  bool out_ = false;
  engine::Vector3 localPositionBeforeOut_;
  engine::Quaternion localRotationBeforeOut_;
};

}  // namespace game
