// The conductor of a level's entrance and exit. When the level starts it flies the board's
// objects in (ObjectAnimator) and starts the mechanisms' own entrances; while objects are in
// flight touches are refused, and once the last one has arrived it runs the level's first full
// check, exactly once. When the level is finished it blinks every symbol and joiner 0.2 s
// apart with a pitch rising from 1 to 2, animates the figure out and loads the next level.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/SceneGraph.h"
#include "engine/Tween.h"

namespace game {

class FeatureSymbolScript;
class FeatureSymbolJoiner;
class ObjectAnimator;
class PlaneAreaScript;
class ILevelIntroAnimated;

class LevelAnimationManager : public engine::Component {
 public:
  static constexpr float kBlinkStep = 0.2f;
  static constexpr float kVictoryStep = 0.06f;
  static constexpr float kOutAfter = 1;
  static constexpr float kNextSceneAfter = 3.5f;

  std::vector<engine::Ref<FeatureSymbolScript>> featureSymbolScripts;
  std::vector<engine::Ref<FeatureSymbolJoiner>> featureSymbolJoinersScripts;
  std::vector<engine::Ref<ObjectAnimator>> objectAnimators;
  int32_t animatingObjectsCounter = 0;
  std::vector<engine::Ref<PlaneAreaScript>> planeAreas;
  // Multi-plane rotators and movable plane rails: entrances of their own.
  std::vector<engine::Ref<ILevelIntroAnimated>> introMechanisms;
  bool isMultiPlaneLevel = false;

  static LevelAnimationManager* Get();

  void Awake() override;
  void Start() override;

  void IncrementAnimatingObjects();
  // Never below 0: a count taken back twice must not hold the level forever.
  void DecrementAnimatingObjects();
  bool IsAnimationStartComplete() const { return animatingObjectsCounter == 0; }
  void TryCheckConnectionsOnStart();
  // The level is finished: the blinks, the sounds, the out animation and the next level.
  void AnimateLevelOut();
  // The finish called off (a restored board plays on): the figure back where it stood, no
  // way out to the next level, the menu button back.
  void CancelLevelOut();
  bool firstCheckDone() const { return firstCheckDone_; }

 private:
  engine::Routine CheckWhenNothingFlies();
  void ReallyAnimateLevelOut();
  // A wait: a tween of this object to where it stands.
  engine::TweenHandle Timer(float seconds);
  // The presentation's share of the intro and the finish: the movable areas, their shadows
  // and the fog.
  void SetMovableAreasFromUp();
  void GrowShadowsAfterStartAnimation();
  void AnimateFogOut();
  void FogDisappear();
  bool firstCheckDone_ = false;
};

}  // namespace game
