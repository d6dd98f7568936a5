// A button beside the menu button that runs what the front of the game gives it (undo, a
// hint): the game's own code knows nothing of them. It shows and hides with the menu button.
#pragma once

#include <functional>

#include "game/flow/UIButtonScript.h"

namespace game {

class ActionButton : public UIButtonScript {
 public:
  static constexpr float kShownAlpha = 0.8f;

  // Set by whoever runs the game; a press does nothing until then.
  std::function<void()> action;

  void Awake() override;
  void FadeIn() override { FadeTo(kShownAlpha, kFadeSeconds, true); }
  void FadeInInstant() override { SetAlpha(kShownAlpha, true); }
};

}  // namespace game
