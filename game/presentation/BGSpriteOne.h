// The inner circle behind the board: its colour shows how far the level is solved (conflict,
// neutral, good, with the theme's neutral and good), and it gives a small pulse whenever a
// symbol or joiner connects.
#pragma once

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "game/presentation/BGGradientScript.h"

namespace game {

class BGSpriteOne : public engine::Component {
 public:
  engine::Color colorConflict, colorNeutral, colorGood;
  engine::Color colorNeutralRed, colorGoodRed, colorNeutralBlue, colorGoodBlue, colorNeutralGreen,
      colorGoodGreen, colorNeutralYellow, colorGoodYellow;
  // The last progress shown; -1 until the first.
  float currentValue = -1;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  static BGSpriteOne* Get();

  void Awake() override;

  // The colour progress `value` shows: conflict at 0, neutral at 0.5, good at 1; none for NaN.
  std::optional<engine::Color> ColorFor(float value) const;
  void SetColorBetween01(float value, bool slowAnimation);
  void ChangeColorTo(BGGradientScript::EColorType type);
  void AnimateOut();
  void BlinkOK();
};

}  // namespace game
