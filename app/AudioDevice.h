// Sound on the device through OpenAL: the synthesised cues and the two music beds.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "game/core/AudioConfig.h"

namespace app {

// Music playlists the front end starts; the game fades them by these names.
constexpr const char* kDarkPlaylist = game::AudioConfig::DARK_PLAYLIST;
constexpr const char* kLightPlaylist = game::AudioConfig::LIGHT_PLAYLIST;

// The OpenAL backend: one buffer per cue, a pool of voices, looping music sources. The sounds
// are synthesised in the background from Open on: a cue asked for sooner is made on the spot,
// and a music bed starts once it is made.
class OpenAlAudio : public engine::AudioBackend {
 public:
  OpenAlAudio() = default;
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  // Opens the default device; false without one.
  bool Open();
  // Starts synthesising every cue and both music beds in the background (once the game's first
  // picture is out: it needs the processor more). Once.
  void StartSynthesis();
  // Waits for the synthesis (started if it was not) and takes every sound in.
  void FinishSynthesis();
  void Play(const engine::CuePlay& play) override;
  void SetPlaylistVolume(const std::string& playlist, float volume) override;
  void Update(float unscaledDt) override;

  // For checks: cues waiting for their delay, voices sounding, a music source's gain.
  size_t pendingCount() const { return pending_.size(); }
  int playingVoices() const;
  float lastPitch() const { return lastPitch_; }
  float lastGain() const { return lastGain_; }
  float musicGain(const std::string& playlist) const;
  size_t cueCount() const { return buffers_.size(); }
  // Sounding (not only waiting for its samples).
  bool musicPlaying(const std::string& playlist) const;

 private:
  struct Pending {
    engine::CuePlay play;
    float wait;
  };
  struct Music {
    unsigned buffer = 0, source = 0;  // no buffer yet: the bed is being made
    bool light = false;
  };
  using Samples = std::vector<int16_t>;
  unsigned BufferFor(const std::string& cue);
  unsigned Upload(const Samples& pcm);
  void TakeMadeCues();
  void StartMadeMusic();
  void Start(const engine::CuePlay& play);

  void* device_ = nullptr;
  void* context_ = nullptr;
  std::vector<unsigned> voices_;
  size_t next_ = 0;
  std::map<std::string, unsigned> buffers_;
  std::map<std::string, Music> music_;
  std::vector<Pending> pending_;
  std::shared_future<std::map<std::string, Samples>> madeCues_;
  std::shared_future<Samples> madeMusic_[2];  // dark, light
  bool synthesisStarted_ = false;
  float lastPitch_ = 0, lastGain_ = 0;
};

// The device backend, or null when there is no audio device (logged once; the game then
// runs silent).
std::shared_ptr<OpenAlAudio> CreateDeviceAudio();

// Starts the dark bed at full volume and the light one silent, unless playlists run already.
void StartMusic();

}  // namespace app
