// A mechanism at the end of a connector network that slides its board (a pivot area) one
// unit along the rail's forward while the network's cascade line powers it, and back when it
// does not (the other way on a reversed board). Segment ends find it through its child
// collider ("MovablePlaneRail"). It waits ten units to its right (left with `fromUp`) until
// the level's start brings it in.
#pragma once

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/flow/ILevelIntroAnimated.h"

namespace game {

class PivotAreaPointScript;

class MovablePlaneRail : public engine::Component, public ILevelIntroAnimated {
 public:
  // Per-level: the board it slides.
  engine::Ref<PivotAreaPointScript> movablePlane;
  // The offsets that slide the board back (unpowered) and out (powered).
  engine::Vector3 originalPosition;
  engine::Vector3 targetPosition;
  // Powered, and its board slid.
  bool isMoved = false;
  // Where it stands in the level, and where its entrance starts.
  engine::Vector3 originalPositionAnimation;
  engine::Vector3 targetPositionAnimation;
  // Per-level: the entrance comes from the rail's left instead of its right.
  bool fromUp = false;

  void Awake() override;

  // Powered (true) or not; only a change of state acts. A board that cannot slide now keeps
  // the rail as it is; the next check tries again.
  void Move(bool state);
  void StartAnimateLevelStart() override;
  bool IsEntering() const;
};

}  // namespace game
