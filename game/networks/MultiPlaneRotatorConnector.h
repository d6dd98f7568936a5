// A mechanism at the end of a connector network that turns its board (a pivot area) by a
// quarter turn while the network's cascade line powers it, and back when it does not. Segment
// ends find it through its child collider ("MultiPlaneRotatorCollider"). It waits ten units
// above its place (below with `fromUp`) until the level's start brings it in.
#pragma once

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/flow/ILevelIntroAnimated.h"

namespace game {

class PivotAreaPointScript;

class MultiPlaneRotatorConnector : public engine::Component, public ILevelIntroAnimated {
 public:
  // Where it stands in the level, and where its entrance starts.
  engine::Vector3 originalPosition;
  engine::Vector3 targetPosition;
  // Per-level: the entrance comes from below instead of from above.
  bool fromUp = false;
  // Per-level: the board it turns.
  engine::Ref<PivotAreaPointScript> rotablePlane;
  // Powered, and its board turned.
  bool isRotated = false;

  void Awake() override;

  // Powered (true) or not. Only a change of state acts: a line passes its state on in every
  // check, and one touched by several ends passes it several times. A board that cannot turn
  // now (a group reaching across its edge, a tile that would land on another) keeps the
  // rotator as it is; the next check tries again.
  void Rotate(bool state);
  // The entrance, from where creation left it.
  void StartAnimateLevelStart() override;
  bool IsEntering() const;
  // Level editing: the board's pivot onto the rotator, the board itself staying where it is.
  void ReorientPivotPoint();
};

}  // namespace game
