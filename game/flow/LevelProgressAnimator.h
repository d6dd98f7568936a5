// Shows how far the level is solved: after every connection check the share of satisfied
// symbols (symbol and laser tiles) becomes a value from 0 (all in conflict) through 0.5 to 1
// (all satisfied) that tints the inner circle, the fog and the move-area shadows. It also
// times the gap between finishing one level and the next one's arrival.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/SceneGraph.h"

namespace game {

class TileScript;

class LevelProgressAnimator : public engine::Component {
 public:
  // A level without symbol tiles has nothing to show: it stays half way.
  static constexpr float kNeutralProgress = 0.5f;
  // Ten seconds, in ticks of 100 ns.
  static constexpr int64_t kLongGapTicks = 100000000;

  // The last value shown.
  float levelProgress = kNeutralProgress;
  int64_t timeLevelLoad = 0;

  static LevelProgressAnimator* Get();

  // Called by the level manager at the end of every check with all tiles of the level.
  void AnimateLevelProgress(const std::vector<engine::Ref<TileScript>>& tiles);
  // The share of satisfied symbol tiles as a value in 0..1.
  static float ProgressOf(const std::vector<engine::Ref<TileScript>>& tiles);
  // When the level animated out; kept for the next level, whose scene this one does not
  // outlive.
  void SetLevelFinishTime();
  static int64_t timeLevelFinish();
  // Ten seconds or more between the last finish and this level's arrival: the movable areas
  // of marked levels skip their ripple from now on ("OVERRIDE_LEVEL_IN_ANIMATION").
  void CheckLoadTimeBetweenLevels();

  // The inner circle animates out with the level (the presentation's sprite).
  void AnimateInnerCircleOut();

 private:
  static int64_t NowTicks();
  void ShowProgress(float value);
};

}  // namespace game
