/*
 * Switches battery saving and keeps the stored value, the field, the quality manager and the
 * button's look in step. Awake and FadeIn take the state from SavedState, and ToggleBatterySave
 * flips it, stores it and applies it.
 */
#include "game/flow/BatterySaverScript.h"

#include "engine/Prefs.h"
#include "game/core/PrefsConfig.h"
#include "game/flow/QualityManager.h"
#include "game/flow/SaveListener.h"

namespace game {

bool BatterySaverScript::SavedState() {
  // A present quality manager outranks the stored number; without one, a missing key counts as not
  // saving.
  if (const QualityManager* quality = QualityManager::Get()) return quality->BatterySaving();
  return engine::Prefs::builtin().GetInt(PrefsConfig::BATTERY_SAVE_STATE, 0) == 1;
}

void BatterySaverScript::Awake() {
  isBatterySave = SavedState();
  Bind([this] { ToggleBatterySave(); });
  ShowIcon(isBatterySave ? hqIconOff : hqIconOn);
}

void BatterySaverScript::Start() {
  if (!iPhoneXScreenshotMode) SetAlpha(0, false);
}

void BatterySaverScript::FadeIn() {
  const bool saving = SavedState();
  isBatterySave = saving;  // the level's quality manager may have decided since the menu woke
  ShowIcon(saving ? hqIconOff : hqIconOn);
  FadeTo(saving ? muteAlpha : 1, kFadeSeconds, true);
}

void BatterySaverScript::ToggleBatterySave() {
  if (isBatterySave) {
    engine::Prefs::builtin().SetInt(PrefsConfig::BATTERY_SAVE_STATE, 0);
    isBatterySave = false;
    ApplyQuality(false);
    // Passing interactable() back in means the toggle changes only the brightness.
    FadeTo(1, kFadeSeconds, interactable());
    ShowIcon(hqIconOn);
  } else {
    engine::Prefs::builtin().SetInt(PrefsConfig::BATTERY_SAVE_STATE, 1);
    isBatterySave = true;
    ApplyQuality(true);
    ShowIcon(hqIconOff);
    FadeTo(muteAlpha, kFadeSeconds, interactable());
  }
  // Runs after both branches, when the new value is already in the store.
  SaveListener::SaveSettings();
}

void BatterySaverScript::ShowIcon(engine::Sprite* icon) {
  // FindParts has to come before `image` is read. A null icon leaves the current picture in place.
  FindParts();
  if (image && icon) image->sprite = icon;
}

void BatterySaverScript::ApplyQuality(bool batterySave) {
  QualityManager* quality = QualityManager::Get();
  if (!quality) return;
  if (batterySave)
    quality->BatterySaveOn();
  else
    quality->BatterySaveOff();
}

}  // namespace game
