// The fog: a soft band low in the picture, rippling, in the colour theme's haze. The level's
// progress calms its ripple and moves the music from the dark bed to the light one. A weak
// device (LOW_END) never shows it, except in the logo scene.
#pragma once

#include <string>

#include "engine/Deform.h"
#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "game/presentation/BGGradientScript.h"

namespace game {

class BGFogAnimationScript : public engine::Component {
 public:
  // The fog of the logo scene: exempt from the quality rule, melted as well.
  bool overrideLogoScene = false;
  float amp = 0.01f, amp2 = 0.01f, flex = 1, wave = 4, speed = 0.05f;
  std::string colorRedHex = "F69FD905", colorBlueHex = "2D88D405", colorGreenHex = "C9DDBD05",
              colorYellowHex = "FEFFC105";
  engine::Color colorRed, colorBlue, colorGreen, colorYellow;
  std::string fogColor = "_FogColor";
  engine::Vector3 originalScale{1, 1, 1}, originalPosition;
  engine::Ref<engine::RippleModifier> ripple;
  engine::Ref<engine::MeshRenderer> meshRenderer;

  static constexpr const char* kLogoScene = "logo_scene_tuvak";
  // Where a hidden fog waits.
  static constexpr float kFarAway = 10000;

  static BGFogAnimationScript* Get();

  void Awake() override;
  void Start() override;

  void SetProgressBetween01(float value);
  void ChangeColorTo(BGGradientScript::EColorType type, float animationTime);
  void AnimateOut();
  void Disappear();
  void DisappearQuick();
  void ChangeQuality(bool changeByButton);
  bool hidden() const { return hidden_; }

 private:
  void SetUpRipple();
  void Hide();
  engine::Material* FogMaterial();
  bool hidden_ = false;
};

}  // namespace game
