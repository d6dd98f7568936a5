/*
 * Awake settles the quality in a fixed order: the measured rates give a device class and a
 * default, a stored battery-saver choice overrides that default, and the multisampling follows
 * from both. Later switches change isHighQuality first and then reapply the multisampling and the
 * scene's looks.
 */
#include "game/flow/QualityManager.h"

#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/core/PrefsConfig.h"
#include "game/presentation/BGFogAnimationScript.h"
#include "game/presentation/MPTCombinedShadow.h"

namespace game {

namespace {

constexpr int kLowSamples = 2;
// Tells a state that was never stored from the valid values 0 and 1.
constexpr int kAbsent = -999;

void SetSamples(int samples) {
  if (engine::QualitySettings::antiAliasing() != samples)
    engine::QualitySettings::SetAntiAliasing(samples);
}

}  // namespace

QualityManager* QualityManager::Get() {
  return engine::FindSingleton<QualityManager>();
}

void QualityManager::Awake() {
  DetectDeviceLevel();
  ApplyBatterySaveState();
  ApplyAntiAliasing();
}

// The first matching rule wins, so the order matters. Rates 22 to 30 give LOW_END in high quality,
// 28 to 33 MID_END without it, and 33 to 60 MID_END with it. Widely spread rates can match
// nothing: 28 to 60 and 40 to 60 both return none.
std::optional<QualityManager::Detection> QualityManager::Classify(int min, int max) {
  using L = EDeviceLevel;
  if (min <= 20) return Detection{L::LOW_END, false};
  if (max >= 25 && min <= 25) return Detection{L::LOW_END, true};
  if (max <= 35 && min >= 26 && min <= 30) return Detection{L::MID_END, false};
  if (max >= 35 && min >= 31 && min <= 35) return Detection{L::MID_END, true};
  if (max <= 50 && min >= 36 && min <= 50) return Detection{L::HIGH_END, false};
  if (max > 50 && min > 50) return Detection{L::HIGH_END, true};
  return std::nullopt;
}

bool QualityManager::RatesMeasured() {
  const engine::BuiltinPreferenceStore& prefs = engine::Prefs::builtin();
  return prefs.HasKey(PrefsConfig::ANDROID_FPS_MIN) && prefs.HasKey(PrefsConfig::ANDROID_FPS_MAX);
}

bool QualityManager::BatterySaving() const {
  const int state = engine::Prefs::builtin().GetInt(PrefsConfig::BATTERY_SAVE_STATE, kAbsent);
  return state == kAbsent ? !isHighQuality : state == 1;
}

void QualityManager::DetectDeviceLevel() {
  const engine::BuiltinPreferenceStore& prefs = engine::Prefs::builtin();
  // Rates never stored read as 0, which Classify takes for LOW_END without high quality.
  const int min = prefs.GetInt(PrefsConfig::ANDROID_FPS_MIN, 0);
  const int max = prefs.GetInt(PrefsConfig::ANDROID_FPS_MAX, 0);
  if (std::optional<Detection> d = Classify(min, max)) {
    deviceLevel = d->deviceLevel;
    isHighQuality = d->isHighQuality;
  }
}

void QualityManager::ApplyBatterySaveState() {
  engine::BuiltinPreferenceStore& prefs = engine::Prefs::builtin();
  const int state = prefs.GetInt(PrefsConfig::BATTERY_SAVE_STATE, kAbsent);
  if (state == kAbsent) {
    // First launch: the saver starts on unless the device runs in high quality. A start that
    // skipped the measuring (straight into a level) decides nothing for good: the next start
    // through the logo does.
    if (RatesMeasured()) prefs.SetInt(PrefsConfig::BATTERY_SAVE_STATE, isHighQuality ? 0 : 1);
  } else if (state == 0) {
    // The stored choice replaces only the detected quality; deviceLevel keeps the measured class,
    // so the sample count still fits the device.
    isHighQuality = true;
    prefs.SetInt(PrefsConfig::BATTERY_SAVE_STATE, 0);
  } else if (state == 1) {
    isHighQuality = false;
    prefs.SetInt(PrefsConfig::BATTERY_SAVE_STATE, 1);
  }
}

int QualityManager::HighQualitySamples(EDeviceLevel level) {
  // A LOW_END device gets the same two samples in either quality, so there the battery saver
  // leaves the multisampling as it is.
  switch (level) {
    case EDeviceLevel::HIGH_END:
      return 8;
    case EDeviceLevel::MID_END:
      return 4;
    case EDeviceLevel::LOW_END:
      break;
  }
  return kLowSamples;
}

void QualityManager::ApplyAntiAliasing() {
  SetSamples(isHighQuality ? HighQualitySamples(deviceLevel) : kLowSamples);
}

// Changes what runs now and writes no preference. BatterySaving answers from the stored state
// whenever there is one, so the two agree only if the caller stores the choice as well.
void QualityManager::BatterySaveOn() {
  isHighQuality = false;
  ApplyAntiAliasing();
  ChangeSceneQuality();
}

void QualityManager::BatterySaveOff() {
  isHighQuality = true;
  // Reads isHighQuality, so the flag has to be set before this call.
  ApplyAntiAliasing();
  ChangeSceneQuality();
}

void QualityManager::ChangeSceneQuality() {
  for (MPTCombinedShadow* shadow : engine::GameObject::FindObjectsOfType<MPTCombinedShadow>())
    shadow->ChangeQuality();
  if (BGFogAnimationScript* fog = BGFogAnimationScript::Get()) fog->ChangeQuality(true);
}

}  // namespace game
