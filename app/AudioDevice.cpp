/*
 * Turns cue names into OpenAL buffers and plays them on a pool of sources, with one looping source
 * per music playlist. Background work only computes samples; the OpenAL calls stay with the
 * caller's thread, which picks up finished samples in Update, in FinishSynthesis or when a cue
 * starts without a buffer. A cue goes from Play, by way of the pending list if delayed, to Start,
 * which finds a voice and asks BufferFor for the sound. Open has to succeed first: the AL calls
 * act on the context it makes current.
 */
#include "app/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <system_error>
#include <thread>

#include "app/SoundSynth.h"
#include "engine/Log.h"

namespace app {

namespace {

constexpr int kVoices = 24;
// Music sits under the effects.
constexpr float kMusicLevel = 0.35f;
#ifndef __EMSCRIPTEN__
constexpr int kBackgroundNice = 10;
#endif

ALCdevice* Device(void* p) {
  return static_cast<ALCdevice*>(p);
}
ALCcontext* Context(void* p) {
  return static_cast<ALCcontext*>(p);
}

// Work on a thread of its own, behind the game's start and frames (a low priority), that
// nobody waits for when the game quits: it touches nothing but what it was given. Where there
// are no threads (a browser), done when first asked.
template <class F>
auto InBackground(F work) -> std::shared_future<decltype(work())> {
#ifndef __EMSCRIPTEN__
  using R = decltype(work());
  // The future comes from a promise, not from std::async, whose last future would block in its
  // destructor until the work ended. The thread shares ownership of the promise, so it can still
  // deliver after the audio object is gone.
  auto promise = std::make_shared<std::promise<R>>();
  std::shared_future<R> made = promise->get_future().share();
  try {
    std::thread([promise, work] {
      // Linux keeps a nice value per thread, so the kernel's thread id lowers this thread alone.
      setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kBackgroundNice);
      promise->set_value(work());
    }).detach();
    return made;
  } catch (const std::system_error&) {
  }
#endif
  // Also reached when the system refuses a thread. The work then runs inside the first get() or
  // wait(), on the caller's thread.
  return std::async(std::launch::deferred, work).share();
}

template <class T>
bool Made(const std::shared_future<T>& f) {
  // A zero wait only polls. A deferred future answers "deferred", not "ready", so it counts as not
  // made until somebody waits on it.
  return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

bool OpenAlAudio::Open() {
  device_ = alcOpenDevice(nullptr);
  if (!device_) return false;
  context_ = alcCreateContext(Device(device_), nullptr);
  if (!context_ || !alcMakeContextCurrent(Context(context_))) return false;
  voices_.resize(kVoices);
  alGenSources(kVoices, voices_.data());
  return alGetError() == AL_NO_ERROR;
}

void OpenAlAudio::StartSynthesis() {
  if (synthesisStarted_) return;
  synthesisStarted_ = true;
  // The dark bed plays from the level's first frames; the light one starts silent.
  madeMusic_[0] = InBackground([] { return SynthesizeMusic(false); });
  madeCues_ = InBackground([names = CueNames()] {
    std::map<std::string, Samples> cues;
    for (const std::string& cue : names) cues[cue] = SynthesizeCue(cue);
    return cues;
  });
  madeMusic_[1] = InBackground([] { return SynthesizeMusic(true); });
}

void OpenAlAudio::FinishSynthesis() {
  StartSynthesis();
  // TakeMadeCues drops the future once it has uploaded the cues, and waiting on an empty future is
  // undefined.
  if (madeCues_.valid()) madeCues_.wait();
  TakeMadeCues();
  for (auto& bed : madeMusic_)
    if (bed.valid()) bed.wait();
  StartMadeMusic();
}

unsigned OpenAlAudio::Upload(const Samples& pcm) {
  ALuint b = 0;
  alGenBuffers(1, &b);
  alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
               kSampleRate);
  return b;
}

void OpenAlAudio::TakeMadeCues() {
  if (!Made(madeCues_)) return;
  // A cue made on the spot keeps its buffer: a voice may be playing it, and overwriting the id
  // would lose it.
  for (const auto& [cue, pcm] : madeCues_.get())
    if (!buffers_.count(cue)) buffers_[cue] = Upload(pcm);
  madeCues_ = {};
}

// Beds asked for before their samples were made start now, at the volume asked for since.
void OpenAlAudio::StartMadeMusic() {
  for (auto& [name, m] : music_) {
    std::shared_future<Samples>& bed = madeMusic_[m.light ? 1 : 0];
    if (m.buffer || !bed.valid()) continue;
    // A browser makes its bed here, once asked for.
    if (!Made(bed) && bed.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
      continue;
    // For a deferred bed, get() does the synthesis now. The future is kept, so a second playlist
    // of the same kind can upload the same samples.
    m.buffer = Upload(bed.get());
    alSourcei(m.source, AL_BUFFER, static_cast<ALint>(m.buffer));
    alSourcePlay(m.source);
  }
}

OpenAlAudio::~OpenAlAudio() {
  if (!device_) return;
  if (context_) {
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source. A bed that never started has buffer 0, which alDeleteBuffers ignores.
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

// The first call for a name creates its source, silent and looping; later calls reuse it. Volume
// 0.5 becomes a gain of 0.5 * 0.35 = 0.175, and musicGain divides the level back out.
void OpenAlAudio::SetPlaylistVolume(const std::string& playlist, float volume) {
  if (!context_) return;
  auto it = music_.find(playlist);
  if (it == music_.end()) {
    std::string lower = playlist;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Music m;
    m.light = lower.find("light") != std::string::npos;
    alGenSources(1, &m.source);
    alSourcei(m.source, AL_LOOPING, AL_TRUE);
    alSourcef(m.source, AL_GAIN, 0);
    it = music_.emplace(playlist, m).first;
  }
  alSourcef(it->second.source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f) * kMusicLevel);
  StartMadeMusic();
}

bool OpenAlAudio::musicPlaying(const std::string& playlist) const {
  auto it = music_.find(playlist);
  if (it == music_.end()) return false;
  ALint state = 0;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

float OpenAlAudio::musicGain(const std::string& playlist) const {
  auto it = music_.find(playlist);
  if (it == music_.end()) return -1;
  ALfloat g = 0;
  alGetSourcef(it->second.source, AL_GAIN, &g);
  return g / kMusicLevel;
}

void OpenAlAudio::Update(float unscaledDt) {
  TakeMadeCues();
  StartMadeMusic();
  // Due cues start in the order they were asked for.
  std::vector<engine::CuePlay> due;
  for (size_t i = 0; i < pending_.size();) {
    pending_[i].wait -= unscaledDt;
    if (pending_[i].wait <= 0) {
      due.push_back(pending_[i].play);
      // The next entry slides into slot i, so i stays.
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
  // The cues may have finished since the last Update. They arrive as one map, so none can be taken
  // until the last is made.
  TakeMadeCues();
  it = buffers_.find(cue);
  if (it != buffers_.end()) return it->second;
  // Asked for before the background made it (or a name it does not know): made now.
  return buffers_[cue] = Upload(SynthesizeCue(cue));
}

// Takes the first voice that is not playing. With all 24 busy, next_ walks round the pool, cutting
// off voice 0, then 1, and after 23 voice 0 again; the stop is needed because a playing source
// does not accept a new buffer.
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

std::shared_ptr<OpenAlAudio> CreateDeviceAudio() {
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
