// Sound on the device through OpenAL: the synthesised cues and the two music beds.
#pragma once

#include <memory>
#include <string>

#include "engine/Audio.h"

namespace app {

// Music playlists the front end starts; the game fades them by these names.
constexpr const char* kDarkPlaylist = "dark";
constexpr const char* kLightPlaylist = "light";

// The device backend, or null when there is no audio device (logged once; the game then
// runs silent).
std::shared_ptr<engine::AudioBackend> CreateDeviceAudio();

// Starts the dark bed at full volume and the light one silent, unless playlists run already.
void StartMusic();

}  // namespace app
