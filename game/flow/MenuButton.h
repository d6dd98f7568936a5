// The corner button that opens and closes the in-level menu.
#pragma once

#include "game/flow/UIButtonScript.h"

namespace game {

class MenuButton : public UIButtonScript {
 public:
  static constexpr float kShownAlpha = 0.95f;

  void Awake() override;
  void Start() override;
  void FadeIn() override { FadeTo(kShownAlpha, kFadeSeconds, true); }
  void FadeInInstant() override { SetAlpha(kShownAlpha, true); }
  void ToggleMenu();
};

}  // namespace game
