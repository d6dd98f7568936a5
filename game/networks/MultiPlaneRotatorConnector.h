// A mechanism at the end of a connector network that turns its board (a pivot area) by a
// quarter turn while the network's cascade line powers it, and back when it does not. Segment
// ends find it through its child collider ("MultiPlaneRotatorCollider").
#pragma once

#include "engine/Math.h"
#include "engine/SceneGraph.h"

namespace game {

class PivotAreaPointScript;

class MultiPlaneRotatorConnector : public engine::Component {
 public:
  engine::Vector3 originalPosition;
  engine::Vector3 targetPosition;
  // Per-level: the entrance comes from below instead of from above.
  bool fromUp = false;
  // Per-level: the board it turns.
  engine::Ref<PivotAreaPointScript> rotablePlane;
  // Powered, and its board turned.
  bool isRotated = false;

  // Powered (true) or not. Only a change of state acts: a line passes its state on in every
  // check, and one touched by several ends passes it several times.
  void Rotate(bool state);
};

}  // namespace game
