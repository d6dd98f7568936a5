// The entrance of the multi-plane rotators and movable plane rails when a level starts: each
// waits ten units off its place and glides home once the level's objects are on their way.
// While the level's intro is on it counts as one of them: the level's first check waits until
// it is home, where the segment ends find it.
#pragma once

#include "engine/Math.h"
#include "engine/SceneGraph.h"

namespace game {

struct MechanismEntrance {
  static constexpr float kDistance = 10;
  static constexpr float kDelay = 1.5f;
  static constexpr float kSeconds = 0.7f;

  static void Start(engine::Transform& mechanism, engine::Vector3 home);
  // Still on its way (or waiting to start).
  static bool IsEntering(const engine::Transform& mechanism);
};

}  // namespace game
