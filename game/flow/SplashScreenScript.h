// The splash after the logo: the game's picture fades in over the fog while the frame rate is
// measured, the fog clears, the picture fades out, the rates are stored and the boot scene
// ("bootstrap") is loaded.
#pragma once

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "engine/Tween.h"
#include "game/flow/FrameRateMeter.h"

namespace game {

class SplashScreenScript : public engine::Component {
 public:
  static constexpr const char* kBootLevel = "bootstrap";
  static constexpr float kMeasureAfter = 0.5f;
  static constexpr float kFadeInSeconds = 2;
  static constexpr float kFogClearsAfter = 1.5f;
  static constexpr float kStopMeasuringAfter = 0.5f;
  static constexpr float kFadeOutDelay = 1.5f;
  static constexpr float kFadeOutSeconds = 1;

  engine::Ref<engine::UIGroup> picture;
  FrameRateMeter meter;
  bool measureFps = false;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void OnFadeInComplete();
  void OnFadeOutComplete();
  // A wait: a tween of this object to where it stands.
  engine::TweenHandle Timer(float seconds);
  // Every fog of the scene.
  void SetFogsProgress(float progress);
  void FogsDisappearQuick();
};

}  // namespace game
