// Goes back one level. Like the next-level button, it shows only when something calls its
// FadeIn or a refresh.
#pragma once

#include "game/flow/UIButtonScript.h"

namespace game {

class PreviousLevelButton : public UIButtonScript {
 public:
  void Awake() override;
  void FadeIn() override;
  void RefreshButtonState(int newLevelIndex);
  void FadeBackIn();
  void GoToPreviousLevel();
};

}  // namespace game
