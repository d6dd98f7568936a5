/*
 * Maps showNumber to a flag in the save file, asks the system for a review unless that flag is
 * set, and then sets it.
 */
#include "game/flow/RateAppScript.h"

#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "game/core/PrefsConfig.h"

namespace game {

RateAppScript* RateAppScript::Get() {
  return engine::FindSingleton<RateAppScript>();
}

void RateAppScript::TryShowRateDialogPick() {
  TryShowRateDialogAndroid();
}

void RateAppScript::TryShowRateDialogAndroid() {
  engine::PreferenceStore& save = engine::Prefs::file();
  const char* flag = nullptr;
  switch (showNumber) {
    case 3:
      // Returns before the flag is touched, so prompt 3 stays available for a later start.
      if (save.GetInt(PrefsConfig::LEVEL_PROGRESS, 0) < kProgressForThird) return;
      flag = PrefsConfig::RATE_APP_SHOW_3;
      break;
    case 2:
      flag = PrefsConfig::RATE_APP_SHOW_2;
      break;
    case 1:
      flag = PrefsConfig::RATE_APP_SHOW_1;
      break;
    // Without a flag nothing is checked or remembered.
    default:
      break;
  }
  if (flag && save.GetInt(flag, 0) == 1) return;
  engine::NativeServices::RequestReview();
  if (flag) save.SetInt(flag, 1);
}

}  // namespace game
