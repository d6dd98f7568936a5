// Moves on to the next level when the player has been there before. The menu's toggle does
// not show it: it reacts only when something calls FadeIn or a refresh.
#pragma once

#include "game/flow/UIButtonScript.h"

namespace game {

class NextLevelButton : public UIButtonScript {
 public:
  bool blinkBackLock = false;

  void Awake() override;
  void FadeIn() override;
  void RefreshButtonState(int levelIndex);
  void FadeBackIn() { blinkBackLock = false; }
  void GoToNextLevel();
};

}  // namespace game
