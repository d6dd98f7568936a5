// A mechanism at the end of a connector network that slides its board (a pivot area) one
// unit along the rail while the network's cascade line powers it, and back when it does not.
// Segment ends find it through its child collider ("MovablePlaneRail").
#pragma once

#include "engine/Math.h"
#include "engine/SceneGraph.h"

namespace game {

class PivotAreaPointScript;

class MovablePlaneRail : public engine::Component {
 public:
  // Per-level: the board it slides.
  engine::Ref<PivotAreaPointScript> movablePlane;
  // The offsets that slide the board back (unpowered) and out (powered).
  engine::Vector3 originalPosition;
  engine::Vector3 targetPosition;
  // Powered, and its board slid.
  bool isMoved = false;
  engine::Vector3 originalPositionAnimation;
  engine::Vector3 targetPositionAnimation;
  // Per-level: the entrance comes from the rail's left instead of its right.
  bool fromUp = false;

  // Powered (true) or not; only a change of state acts.
  void Move(bool state);
};

}  // namespace game
