// Reloads the level in play. The first levels are too short to need it: it shows from build
// index 6 on.
#pragma once

#include "game/flow/UIButtonScript.h"

namespace game {

class RestartButton : public UIButtonScript {
 public:
  static constexpr int kFirstIndexShown = 6;
  static constexpr float kShownAlpha = 0.8f;

  bool lockShow = false;

  void Awake() override;
  void Start() override;
  void FadeIn() override;
  void FadeInInstant() override;
  void RestartZurezu();
};

}  // namespace game
