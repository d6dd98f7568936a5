/*
 * Supplies only the music's key and mute call; the inherited button restores, toggles, saves and
 * draws.
 */
#include "game/flow/MuteButtonMusic.h"

#include "engine/Audio.h"
#include "game/core/PrefsConfig.h"

namespace game {

const char* MuteButtonMusic::StateKey() const {
  return PrefsConfig::MUTE_STATE_MUSIC;
}

void MuteButtonMusic::ApplyMute(bool mute) const {
  engine::AudioManager::MuteMusic(mute);
}

}  // namespace game
