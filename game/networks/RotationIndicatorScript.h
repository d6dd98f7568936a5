// A small display on a move place: a spinning ring with an arrow that grows into view when
// the level starts and shrinks away once the place is no longer a target (MovePlaceTile).
// Its parts are the children "SpinningRotationIndicator", "DirectionArrowContainer",
// "RightIndicator" and "LeftIndicator"; the right one shows unless the indicator turns the
// other way.
#pragma once

#include "engine/Math.h"
#include "engine/SceneGraph.h"

namespace game {

class RotationIndicatorScript : public engine::Component {
 public:
  static constexpr float kHiddenScale = 0.00001f;
  static constexpr float kGrowSeconds = 0.2f;
  static constexpr float kShrinkSeconds = 0.1f;
  static constexpr float kSpinSeconds = 2.0f;

  engine::Ref<engine::Transform> spinningRotationIndicator;
  engine::Ref<engine::Transform> directionArrowContainer;
  engine::Ref<engine::Transform> rightIndicator;
  engine::Ref<engine::Transform> leftIndicator;

  void Awake() override;

  // Looks along `newForwardIn`, keeping its up; a negative direction turns it a further
  // quarter about its up and shows the left indicator instead of the right.
  void Rotate(float rotationDirection, engine::Vector3 newForwardIn);
  // Stops the spin, shrinks away and removes the indicator.
  void Destroy();

 private:
  static void ShowRenderer(engine::Transform* part, bool shown);
};

}  // namespace game
