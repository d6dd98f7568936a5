// The battery-saver switch of the in-level menu: the player forces the low-quality look and
// the choice is remembered ("battery_save_state"). Its picture tells which is on.
#pragma once

#include "engine/Resources.h"
#include "game/flow/UIButtonScript.h"

namespace game {

class BatterySaverScript : public UIButtonScript {
 public:
  bool isBatterySave = false;
  float muteAlpha = 0.4f;
  // Keeps the button visible, for screenshots of the menu.
  bool iPhoneXScreenshotMode = false;
  // The pictures for high quality and for battery saving (set by the scene).
  engine::Sprite* hqIconOn = nullptr;
  engine::Sprite* hqIconOff = nullptr;

  void Awake() override;
  void Start() override;
  void FadeIn() override;
  void ToggleBatterySave();

 private:
  static bool SavedState();
  void ShowIcon(engine::Sprite* icon);
  // Where the choice reaches the renderer and the scene's looks: the quality manager's
  // BatterySaveOn and BatterySaveOff.
  void ApplyQuality(bool batterySave);
};

}  // namespace game
