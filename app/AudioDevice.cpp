#include "app/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cctype>

#include "app/SoundSynth.h"
#include "engine/Log.h"

namespace app {

namespace {

constexpr int kVoices = 24;
// Music sits under the effects.
constexpr float kMusicLevel = 0.35f;

ALCdevice* Device(void* p) {
  return static_cast<ALCdevice*>(p);
}
ALCcontext* Context(void* p) {
  return static_cast<ALCcontext*>(p);
}

}  // namespace

bool OpenAlAudio::Open() {
  device_ = alcOpenDevice(nullptr);
  if (!device_) return false;
  context_ = alcCreateContext(Device(device_), nullptr);
  if (!context_ || !alcMakeContextCurrent(Context(context_))) return false;
  voices_.resize(kVoices);
  alGenSources(kVoices, voices_.data());
  for (const std::string& cue : CueNames()) BufferFor(cue);
  return alGetError() == AL_NO_ERROR;
}

OpenAlAudio::~OpenAlAudio() {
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
    alcDestroyContext(Context(context_));
  }
  alcCloseDevice(Device(device_));
}

void OpenAlAudio::Play(const engine::CuePlay& play) {
  if (!context_) return;
  if (play.delay > 0) {
    pending_.push_back({play, play.delay});
    return;
  }
  Start(play);
}

void OpenAlAudio::SetPlaylistVolume(const std::string& playlist, float volume) {
  if (!context_) return;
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
  alSourcef(it->second.source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f) * kMusicLevel);
}

float OpenAlAudio::musicGain(const std::string& playlist) const {
  auto it = music_.find(playlist);
  if (it == music_.end()) return -1;
  ALfloat g = 0;
  alGetSourcef(it->second.source, AL_GAIN, &g);
  return g / kMusicLevel;
}

void OpenAlAudio::Update(float unscaledDt) {
  // Due cues start in the order they were asked for.
  std::vector<engine::CuePlay> due;
  for (size_t i = 0; i < pending_.size();) {
    pending_[i].wait -= unscaledDt;
    if (pending_[i].wait <= 0) {
      due.push_back(pending_[i].play);
      pending_.erase(pending_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  for (const engine::CuePlay& p : due) Start(p);
}

int OpenAlAudio::playingVoices() const {
  int n = 0;
  for (ALuint s : voices_) {
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) ++n;
  }
  return n;
}

ALuint OpenAlAudio::BufferFor(const std::string& cue) {
  auto it = buffers_.find(cue);
  if (it != buffers_.end()) return it->second;
  std::vector<int16_t> pcm = SynthesizeCue(cue);
  ALuint b = 0;
  alGenBuffers(1, &b);
  alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
               kSampleRate);
  buffers_[cue] = b;
  return b;
}

void OpenAlAudio::Start(const engine::CuePlay& play) {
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
  lastGain_ = std::clamp(play.volume, 0.0f, 1.0f);
  lastPitch_ = std::clamp(play.pitch, 0.25f, 4.0f);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(BufferFor(play.cue)));
  alSourcef(voice, AL_GAIN, lastGain_);
  alSourcef(voice, AL_PITCH, lastPitch_);
  alSourcePlay(voice);
}

std::shared_ptr<engine::AudioBackend> CreateDeviceAudio() {
  auto backend = std::make_shared<OpenAlAudio>();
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
