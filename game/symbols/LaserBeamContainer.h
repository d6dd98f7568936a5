// One shooting side of a laser symbol: holds the current beam and the pad, glow and emitter
// of that side.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class LaserBeamAnimator;
class LaserBeamEmitter;
class LaserBeamPodkladka;
class LaserBeamPodkladkaGlow;

class LaserBeamContainer : public engine::Component {
 public:
  static constexpr const char* kLaserBeamAnimatorPrefab = "Prefabs/LaserBeamAnimator";
  static constexpr const char* kEndOfLaserBallPrefabPrefix = "Prefabs/";

  // Segments of the current beam, in growth order.
  std::vector<engine::Ref<LaserBeamAnimator>> laserBeamAnimators;
  std::vector<engine::Ref<LaserBeamAnimator>> laserBeamAnimatorsToDestroy;
  engine::Ref<LaserBeamEmitter> laserBeamEmitter;
  engine::Ref<LaserBeamPodkladka> laserBeamPodkladka;
  engine::Ref<LaserBeamPodkladkaGlow> laserBeamPodkladkaGlow;
  // Shown at the start of the current beam.
  engine::Ref<engine::GameObject> endOfLaserBall;

  void Start() override;

  void CreateBeam(EHighlightState stateIn, int distance, engine::Vector3 nextPosition,
                  int totalDistance, bool isInit);
  void AnimateNextOut(bool isFirst);
  void AnimatePodkladka(EHighlightState stateIn);
  static engine::GameObject* InstantiateLaserBeamAnimator(LaserBeamContainer* parentToInstantiate,
                                                          engine::Vector3 nextPosition);

 private:
  // The side parts may be asked for before the first frame.
  void FindSideParts();
  bool sidePartsFound_ = false;
};

}  // namespace game
