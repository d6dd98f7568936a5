// Keys of the saved values. The comment on each says which store holds it.
#pragma once

namespace game {

class PrefsConfig {
 public:
  static constexpr const char* LAST_LEVEL = "last_level";                  // file-backed
  static constexpr const char* LEVEL_PROGRESS = "level_progress";          // file-backed
  static constexpr const char* MUTE_STATE = "mute_state";                  // built-in
  static constexpr const char* MUTE_STATE_MUSIC = "mute_state_music";      // built-in
  static constexpr const char* BATTERY_SAVE_STATE = "battery_save_state";  // built-in
  static constexpr const char* RATE_APP_SHOW_1 = "RATE_APP_SHOW_1";        // file-backed
  static constexpr const char* RATE_APP_SHOW_2 = "RATE_APP_SHOW_2";        // file-backed
  static constexpr const char* RATE_APP_SHOW_3 = "RATE_APP_SHOW_3";        // file-backed
  static constexpr const char* ANDROID_FPS_MAX = "ANDROID_FPS_MAX";        // built-in
  static constexpr const char* ANDROID_FPS_MIN = "ANDROID_FPS_MIN";        // built-in
  static constexpr const char* OVERRIDE_LEVEL_IN_ANIMATION =
      "OVERRIDE_LEVEL_IN_ANIMATION";  // file-backed
};

}  // namespace game
