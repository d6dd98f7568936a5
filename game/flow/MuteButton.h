// Switches the sound effects (the "sfx" bus) off and on; the choice is saved and applied when
// the button is created. Muted, the button shows its crossed-out picture at `muteAlpha`.
#pragma once

#include "engine/Resources.h"
#include "game/flow/UIButtonScript.h"

namespace game {

class MuteButton : public UIButtonScript {
 public:
  bool isMute = false;
  float muteAlpha = 0.4f;
  // The pictures for sound on and sound off (set by the scene; none keeps the image's own).
  engine::Sprite* iconOn = nullptr;
  engine::Sprite* iconOff = nullptr;

  void Awake() override;
  void Start() override;
  void FadeIn() override;
  void ToggleMute();

 protected:
  // The saved key and what is muted; the music button overrides both.
  virtual const char* StateKey() const;
  virtual void ApplyMute(bool mute) const;

 private:
  void ShowIcon();
};

}  // namespace game
