// Quits the game. The menu never shows it; a build for a system without its own way out can.
#pragma once

#include "game/flow/UIButtonScript.h"

namespace game {

class ExitButton : public UIButtonScript {
 public:
  void Awake() override;
  void FadeIn() override {}
  void FadeOut() override {}
  void FadeBackIn();
  void ExitGame();
};

}  // namespace game
