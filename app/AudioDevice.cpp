#include "app/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "app/SoundSynth.h"
#include "engine/Log.h"

namespace app {

namespace {

constexpr int kVoices = 24;

class OpenAlBackend : public engine::AudioBackend {
 public:
  bool Open() {
    device_ = alcOpenDevice(nullptr);
    if (!device_) return false;
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) return false;
    voices_.resize(kVoices);
    alGenSources(kVoices, voices_.data());
    for (const std::string& cue : CueNames()) BufferFor(cue);
    return alGetError() == AL_NO_ERROR;
  }

  ~OpenAlBackend() override {
    if (!device_) return;
    if (context_) {
      for (ALuint s : voices_) alSourceStop(s);
      if (!voices_.empty()) alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
      for (auto& [name, m] : music_) {
        alSourceStop(m.source);
        alDeleteSources(1, &m.source);
        alDeleteBuffers(1, &m.buffer);
      }
      for (auto& [name, b] : buffers_) alDeleteBuffers(1, &b);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context_);
    }
    alcCloseDevice(device_);
  }

  void Play(const engine::CuePlay& play) override {
    if (play.delay > 0) {
      pending_.push_back({play, play.delay});
      return;
    }
    Start(play);
  }

  void SetPlaylistVolume(const std::string& playlist, float volume) override {
    auto it = music_.find(playlist);
    if (it == music_.end()) {
      std::string lower = playlist;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      std::vector<int16_t> pcm = SynthesizeMusic(lower.find("light") != std::string::npos);
      Music m;
      alGenBuffers(1, &m.buffer);
      alBufferData(m.buffer, AL_FORMAT_MONO16, pcm.data(),
                   static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), kSampleRate);
      alGenSources(1, &m.source);
      alSourcei(m.source, AL_BUFFER, static_cast<ALint>(m.buffer));
      alSourcei(m.source, AL_LOOPING, AL_TRUE);
      alSourcef(m.source, AL_GAIN, 0);
      alSourcePlay(m.source);
      it = music_.emplace(playlist, m).first;
    }
    // Music sits under the effects.
    alSourcef(it->second.source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f) * 0.35f);
  }

  void Update(float unscaledDt) override {
    for (size_t i = 0; i < pending_.size();) {
      pending_[i].wait -= unscaledDt;
      if (pending_[i].wait <= 0) {
        Start(pending_[i].play);
        pending_.erase(pending_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }

 private:
  struct Pending {
    engine::CuePlay play;
    float wait;
  };
  struct Music {
    ALuint buffer = 0, source = 0;
  };

  ALuint BufferFor(const std::string& cue) {
    auto it = buffers_.find(cue);
    if (it != buffers_.end()) return it->second;
    std::vector<int16_t> pcm = SynthesizeCue(cue);
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), kSampleRate);
    buffers_[cue] = b;
    return b;
  }

  void Start(const engine::CuePlay& play) {
    ALuint voice = 0;
    for (ALuint s : voices_) {
      ALint state = 0;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) {
        voice = s;
        break;
      }
    }
    if (!voice) {
      // All busy: take the next voice in turn.
      voice = voices_[next_++ % voices_.size()];
      alSourceStop(voice);
    }
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(BufferFor(play.cue)));
    alSourcef(voice, AL_GAIN, std::clamp(play.volume, 0.0f, 1.0f));
    alSourcef(voice, AL_PITCH, std::clamp(play.pitch, 0.25f, 4.0f));
    alSourcePlay(voice);
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::vector<ALuint> voices_;
  size_t next_ = 0;
  std::map<std::string, ALuint> buffers_;
  std::map<std::string, Music> music_;
  std::vector<Pending> pending_;
};

}  // namespace

std::shared_ptr<engine::AudioBackend> CreateDeviceAudio() {
  auto backend = std::make_shared<OpenAlBackend>();
  if (!backend->Open()) {
    static bool said = false;
    if (!said) engine::Log::Warning("no audio device: the game runs silent");
    said = true;
    return nullptr;
  }
  return backend;
}

void StartMusic() {
  if (!engine::AudioManager::playlists().empty()) return;
  engine::AudioManager::StartPlaylist(kDarkPlaylist, 1);
  engine::AudioManager::StartPlaylist(kLightPlaylist, 0);
}

}  // namespace app
