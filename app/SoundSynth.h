// The game's sounds, synthesised: short clicks, chimes and whooshes for the cues, and two
// looping music beds (dark and light). Mono 16-bit samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

constexpr int kSampleRate = 22050;

// Every cue name the game plays (its audio configuration).
const std::vector<std::string>& CueNames();

// A cue's samples; unknown names get a soft blip, so nothing the game plays is silent.
std::vector<int16_t> SynthesizeCue(const std::string& cue, int sampleRate = kSampleRate);
// A seamless loop.
std::vector<int16_t> SynthesizeMusic(bool light, int sampleRate = kSampleRate);

}  // namespace app
