/*
 * One flag, isMute, drives the saved preference, the audio and the button's look. Awake restores
 * it and applies it at once, and each toggle writes the preference before changing the audio.
 * StateKey and ApplyMute are virtual, so the same flow serves another sound channel.
 */
#include "game/flow/MuteButton.h"

#include "engine/Audio.h"
#include "engine/Prefs.h"
#include "game/core/PrefsConfig.h"
#include "game/flow/SaveListener.h"

namespace game {

void MuteButton::Awake() {
  Bind([this] { ToggleMute(); });
  isMute = engine::Prefs::builtin().GetInt(StateKey(), 0) == 1;
  ApplyMute(isMute);
  ShowIcon();
}

void MuteButton::Start() {
  SetAlpha(0, false);
}

void MuteButton::FadeIn() {
  FadeTo(isMute ? muteAlpha : 1, kFadeSeconds, true);
}

void MuteButton::ToggleMute() {
  if (isMute) {
    engine::Prefs::builtin().SetInt(StateKey(), 0);
    isMute = false;
    ApplyMute(false);
    // Passing the current interactable state keeps a toggle from changing whether the button takes
    // clicks.
    FadeTo(1, kFadeSeconds, interactable());
  } else {
    engine::Prefs::builtin().SetInt(StateKey(), 1);
    isMute = true;
    ApplyMute(true);
    FadeTo(muteAlpha, kFadeSeconds, interactable());
  }
  ShowIcon();
  SaveListener::SaveSettings();
}

const char* MuteButton::StateKey() const {
  return PrefsConfig::MUTE_STATE;
}

void MuteButton::ApplyMute(bool mute) const {
  engine::AudioManager::MuteBus(engine::kSfxBus, mute);
}

void MuteButton::ShowIcon() {
  // The image must have been looked up before its sprite can be set.
  FindParts();
  engine::Sprite* icon = isMute ? iconOff : iconOn;
  if (image && icon) image->sprite = icon;
}

}  // namespace game
