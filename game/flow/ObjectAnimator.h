// An object of the level that flies in when the level starts: it waits ten units away along
// its forward (in front of its place, or behind it with `fromUp`) and glides home with a
// random delay. The level holds the input until the last one has arrived.
#pragma once

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "engine/Tween.h"

namespace game {

class TileScript;

class ObjectAnimator : public engine::Component {
 public:
  static constexpr float kDistance = 10;
  static constexpr float kMaxRandomDelay = 0.6f;
  static constexpr float kLineTileDelay = 1;
  static constexpr float kMultiPlaneExtraDelay = 0.5f;
  static constexpr float kDuration = 1.5f;
  static constexpr float kLineTileDuration = 0.7f;

  engine::Vector3 originalPosition, targetPosition;
  bool fromUp = false;
  engine::Ref<TileScript> tileScript;
  bool lineTilesNoBG = false;

  void Awake() override;
  void Start() override;
  void StartAnimateLevelStart();
  void OnAnimateInComplete();
  void AnimateOut() {}

  // A decoration standing over a move place stays where it is: its flight is dropped, and if
  // it was already counted, only its own count is taken back.
  void SkipFlight();
  // Counted by the level animation manager and not yet arrived.
  bool inFlight() const { return counted_; }

 private:
  engine::Vector3 originalLocal_, targetLocal_;
  bool counted_ = false;
  bool skipped_ = false;
  engine::TweenHandle flight_;
};

}  // namespace game
