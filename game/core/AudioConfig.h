// Names of the sound cues handed to the audio manager. Every name must exist as a playable
// cue, also those nothing plays yet.
#pragma once

namespace game {

class AudioConfig {
 public:
  static constexpr const char* ON_TARGET_C = "ON_TARGET_C";
  static constexpr const char* ON_TARGET_A = "ON_TARGET_A";
  static constexpr const char* ON_TARGET_G = "ON_TARGET_G";
  static constexpr const char* ON_TARGET_E = "ON_TARGET_E";
  static constexpr const char* ON_TARGET_D = "ON_TARGET_D";
  static constexpr const char* ON_TARGET_C2 = "ON_TARGET_C2";
  static constexpr const char* ROTATE = "ROTATE";
  static constexpr const char* ROTATE_1 = "ROTATE_1";
  static constexpr const char* ROTATE_3 = "ROTATE_3";
  static constexpr const char* ZUVEZ_1 = "ZUVEZ_1";
  static constexpr const char* ZUVEZ_2 = "ZUVEZ_2";
  // The third move sound shipped under the plain name.
  static constexpr const char* ZUVEZ_3 = "MOVE";
  static constexpr const char* MOVE_1_SIDE = "MOVE_1_SIDE";
  static constexpr const char* ICE_MOVE = "ICE_MOVE";
  static constexpr const char* VIRRA_SYMBOLS_OK = "VIRRA_SYMBOLS_OK";
  static constexpr const char* VIRRA_LASERS_OK = "VIRRA_LASERS_OK";
  static constexpr const char* VIRRA_ROTATE = "VIRRA_ROTATE";
  static constexpr const char* VIRRA_PLANE_ROTATOR = "VIRRA_PLANE_ROTATOR";
  static constexpr const char* VIRRA_MULTI_PLANE_ROTATOR = "VIRRA_MULTI_PLANE_ROTATOR";
  static constexpr const char* ZUREZU_APPEAR = "ZUREZU_APPEAR";
  static constexpr const char* ANIMATE_LEVEL_IN_LONG = "ANIMATE_LEVEL_IN_LONG";
  static constexpr const char* ANIMATE_LEVEL_OUT_2 = "ANIMATE_LEVEL_OUT_2";
  static constexpr const char* PAIR_CONNECTORS_SFX_1 = "PAIR_CONNECTORS_SFX_1";
  static constexpr const char* PAIR_CONNECTORS_SFX_2 = "PAIR_CONNECTORS_SFX_2";
  static constexpr const char* CLICK = "CLICK";
  static constexpr const char* LIFT_UP = "LIFT_UP";
  static constexpr const char* LIFT_DOWN = "LIFT_DOWN";
  static constexpr const char* KLOCEK_DENY_MOVE = "KLOCEK_DENY_MOVE";
  static constexpr const char* BEAM_LIGHT_UP = "BEAM_LIGHT_UP";
  static constexpr const char* BEAM_LIGHT_LOOP = "BEAM_LIGHT_LOOP";
  static constexpr const char* PILLAR_SIGN_PAIR = "PILLAR_SIGN_PAIR";
  static constexpr const char* VIRRA_ANIMATE_OUT = "VIRRA_ANIMATE_OUT";
  static constexpr const char* ANIMATE_LEVEL_IN_SHORT = "ANIMATE_LEVEL_IN_SHORT";
  static constexpr const char* ANIMATE_LEVEL_OUT = "ANIMATE_LEVEL_OUT";
  // The music beds: the dark one while the level is unsolved, the light one as it comes out.
  static constexpr const char* DARK_PLAYLIST = "dark";
  static constexpr const char* LIGHT_PLAYLIST = "light";
  static constexpr const char* ANIMATE_LEVEL_VICTORY = "ANIMATE_LEVEL_VICTORY";
  static constexpr const char* VIRRA_LEVEL_FINISH_NEW = "VIRRA_LEVEL_FINISH_NEW";
};

}  // namespace game
