// Named sound cues and music playlists. Muted buses drop their cues before the backend.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

constexpr const char* kSfxBus = "sfx";

struct CuePlay {
  std::string cue;
  float volume = 1;  // 0..1
  float pitch = 1;   // 1 is normal
  float delay = 0;   // seconds before it starts
  std::string bus = kSfxBus;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(const CuePlay& play) = 0;
  // A playlist's current volume (0..1), after mutes and fades; called when it changes.
  virtual void SetPlaylistVolume(const std::string& playlist, float volume) = 0;
  virtual void Update(float unscaledDt) { (void)unscaledDt; }
};

class SilentAudioBackend : public AudioBackend {
 public:
  void Play(const CuePlay&) override {}
  void SetPlaylistVolume(const std::string&, float) override {}
};

// Tests read what played.
class RecordingAudioBackend : public AudioBackend {
 public:
  std::vector<CuePlay> played;
  std::map<std::string, float> playlistVolumes;
  void Play(const CuePlay& play) override { played.push_back(play); }
  void SetPlaylistVolume(const std::string& p, float v) override { playlistVolumes[p] = v; }
  int CountOf(const std::string& cue) const;
};

class AudioManager {
 public:
  static void SetBackend(std::shared_ptr<AudioBackend> backend);  // null: silent
  static AudioBackend* backend();
  // Installs a fresh recording backend and returns it.
  static RecordingAudioBackend* Record();

  static void Play(const std::string& cue, float volume = 1, float pitch = 1, float delay = 0);
  static void MuteBus(const std::string& bus, bool mute);
  static bool IsBusMuted(const std::string& bus);

  // Music: named looping playlists, each with a volume that fades (unscaled time).
  static void StartPlaylist(const std::string& playlist, float volume);
  static void FadePlaylist(const std::string& playlist, float targetVolume, float seconds);
  static float PlaylistVolume(const std::string& playlist);  // before mute
  static void MuteMusic(bool mute);  // all playlists
  static bool IsMusicMuted();
  static std::vector<std::string> playlists();

  static void Update(float unscaledDt);  // fades; the main loop calls it
  static void Reset();
};

}  // namespace engine
