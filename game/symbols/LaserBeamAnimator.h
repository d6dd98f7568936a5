// One unit segment of a laser beam; each grown segment starts the next at its end.
#pragma once

#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class EndOfLaserTransform;
class LaserBeamContainer;
class LaserBeamScript;

class LaserBeamAnimator : public engine::Component {
 public:
  static constexpr const char* kLaserBeamPartGoodPrefab = "Prefabs/LaserBeamPartGOOD";
  static constexpr const char* kLaserBeamPartErrorPrefab = "Prefabs/LaserBeamPartERROR";
  // Seconds for a whole beam to grow or vanish.
  static float totalAnimationTime;

  engine::Ref<EndOfLaserTransform> endOfLaserTransform;
  engine::Ref<LaserBeamContainer> laserBeamContainerParent;
  engine::Ref<LaserBeamScript> laserBeamScript;

  void CreateLaserBeam(EHighlightState stateIn, int distance, int totalDistance);
  void GrowLaser(EHighlightState stateIn, int distance, int totalDistance);
  void AnimateOut(float delay);
};

}  // namespace game
