/*
 * Keeps the sound state of the current world and passes it on to a replaceable backend. A cue goes
 * straight through once its bus and numbers are checked, while a playlist is kept by name and its
 * volume reaches the backend through Report, which applies the music mute. Fades move only when
 * Update runs.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/World.h"

namespace engine {

namespace {

struct Playlist {
  std::string name;
  float volume = 0;  // before mute
  // Update divides by fadeTime, so it must be above zero whenever fading is set.
  float fadeFrom = 0, fadeTo = 0, fadeTime = 0, fadeElapsed = 0;
  bool fading = false;
  // -1 lies outside 0..1, so the first report goes out even at volume 0.
  float reported = -1;  // last volume sent to the backend
};

struct AudioState {
  std::shared_ptr<AudioBackend> backend = std::make_shared<SilentAudioBackend>();
  std::set<std::string> mutedBuses;
  std::vector<Playlist> playlists;  // start order
  bool musicMuted = false;
};

AudioState& S() {
  return World::Current().Module<AudioState>(internal::ModuleId::AUDIO);
}

Playlist* Find(const std::string& name) {
  for (auto& p : S().playlists)
    if (p.name == name) return &p;
  return nullptr;
}

// The reference points into a vector: adding another playlist may move it, so finish with it
// first.
Playlist& FindOrAdd(const std::string& name) {
  if (auto* p = Find(name)) return *p;
  S().playlists.push_back(Playlist{name});
  return S().playlists.back();
}

// Tells the backend only when the heard volume changed.
void Report(Playlist& p, bool force = false) {
  float heard = S().musicMuted ? 0.0f : p.volume;
  if (!force && heard == p.reported) return;
  p.reported = heard;
  S().backend->SetPlaylistVolume(p.name, heard);
}

// NaN reads as silence: a device must never get it.
float Clamp01(float v) {
  // std::clamp alone would let NaN through, as its comparisons are false for it.
  return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

int RecordingAudioBackend::CountOf(const std::string& cue) const {
  return static_cast<int>(
      std::count_if(played.begin(), played.end(), [&](const CuePlay& p) { return p.cue == cue; }));
}

void AudioManager::SetBackend(std::shared_ptr<AudioBackend> backend) {
  auto& s = S();
  s.backend = backend ? std::move(backend) : std::make_shared<SilentAudioBackend>();
  // A new device hears the playlists as they stand.
  for (auto& p : s.playlists) Report(p, true);
}

AudioBackend* AudioManager::backend() {
  return S().backend.get();
}

// The raw pointer stays good while the backend is installed; a later SetBackend or Reset may free
// it.
RecordingAudioBackend* AudioManager::Record() {
  auto rec = std::make_shared<RecordingAudioBackend>();
  RecordingAudioBackend* raw = rec.get();
  SetBackend(std::move(rec));
  return raw;
}

void AudioManager::Play(const std::string& cue, float volume, float pitch, float delay) {
  if (cue.empty() || IsBusMuted(kSfxBus)) return;
  CuePlay play;
  play.cue = cue;
  play.volume = Clamp01(volume);
  play.pitch = pitch > 0 ? pitch : 1.0f;
  // With 0.0f as the first argument, a NaN delay also becomes 0.
  play.delay = std::max(0.0f, delay);
  play.bus = kSfxBus;
  S().backend->Play(play);
}

void AudioManager::MuteBus(const std::string& bus, bool mute) {
  if (mute)
    S().mutedBuses.insert(bus);
  else
    S().mutedBuses.erase(bus);
}

bool AudioManager::IsBusMuted(const std::string& bus) {
  return S().mutedBuses.count(bus) > 0;
}

void AudioManager::StartPlaylist(const std::string& playlist, float volume) {
  Playlist& p = FindOrAdd(playlist);
  p.volume = Clamp01(volume);
  p.fading = false;
  Report(p, true);
}

void AudioManager::FadePlaylist(const std::string& playlist, float targetVolume, float seconds) {
  if (std::isnan(targetVolume)) return;  // no target: the playlist keeps its volume
  Playlist& p = FindOrAdd(playlist);
  float target = Clamp01(targetVolume);
  // Written as a negation so that NaN seconds also jump straight to the target.
  if (!(seconds > 0)) {
    p.volume = target;
    p.fading = false;
    Report(p);
    return;
  }
  p.fading = true;
  // Starts from the present volume, so a fade that replaces another does not jump. A playlist just
  // added starts from 0.
  p.fadeFrom = p.volume;
  p.fadeTo = target;
  p.fadeTime = seconds;
  p.fadeElapsed = 0;
}

float AudioManager::PlaylistVolume(const std::string& playlist) {
  auto* p = Find(playlist);
  return p ? p->volume : 0.0f;
}

void AudioManager::MuteMusic(bool mute) {
  auto& s = S();
  s.musicMuted = mute;
  // Fades run on while muted, so unmuting picks up at the volume reached by then.
  for (auto& p : s.playlists) Report(p);
}

bool AudioManager::IsMusicMuted() {
  return S().musicMuted;
}

std::vector<std::string> AudioManager::playlists() {
  std::vector<std::string> names;
  for (auto& p : S().playlists) names.push_back(p.name);
  return names;
}

void AudioManager::Update(float unscaledDt) {
  auto& s = S();
  for (auto& p : s.playlists) {
    if (!p.fading) continue;
    p.fadeElapsed += std::max(0.0f, unscaledDt);
    float t = p.fadeElapsed / p.fadeTime;
    if (t >= 1) {
      p.volume = p.fadeTo;
      p.fading = false;
    } else {
      // Fading 0.2 to 1 over 4 s, after 1 s t is 0.25 and the volume 0.4.
      p.volume = p.fadeFrom + (p.fadeTo - p.fadeFrom) * t;
    }
    Report(p);
  }
  s.backend->Update(unscaledDt);
}

// Drops the backend too, leaving a silent one.
void AudioManager::Reset() {
  S() = AudioState{};
}

}  // namespace engine
