/*
 * Plays cues and fades playlists through the static AudioManager and reads what arrives at a
 * recording backend. The manager keeps its own volume for a playlist, while the recorder holds
 * what the device was last told, and the two differ when music is muted. Fades move only as the
 * runtime is stepped, so a test starts a fade, steps time and then compares.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace {

using engine::AudioManager;

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    // Must follow the reset, which removes a recording backend, as the last test shows.
    rec = AudioManager::Record();
  }
  engine::RecordingAudioBackend* rec = nullptr;
};

TEST_F(AudioTest, CuesReachTheBackendUnlessTheSfxBusIsMuted) {
  AudioManager::Play("tile_move", 0.5f, 1.2f, 0.1f);
  ASSERT_EQ(rec->played.size(), 1u);
  EXPECT_EQ(rec->played[0].cue, "tile_move");
  EXPECT_FLOAT_EQ(rec->played[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(rec->played[0].pitch, 1.2f);
  EXPECT_FLOAT_EQ(rec->played[0].delay, 0.1f);
  EXPECT_EQ(rec->played[0].bus, "sfx");

  AudioManager::MuteBus(engine::kSfxBus, true);
  AudioManager::Play("tile_move");
  // Still 1: a cue played on a muted bus is dropped, not recorded at zero volume.
  EXPECT_EQ(rec->CountOf("tile_move"), 1);
  AudioManager::MuteBus(engine::kSfxBus, false);
  AudioManager::Play("tile_move");
  EXPECT_EQ(rec->CountOf("tile_move"), 2);
}

TEST_F(AudioTest, PlaylistsFadeOverUnscaledTime) {
  AudioManager::StartPlaylist("dark", 1);
  AudioManager::StartPlaylist("light", 0);
  AudioManager::FadePlaylist("dark", 0, 1);
  AudioManager::FadePlaylist("light", 0.8f, 2);
  engine::Time::SetTimeScale(0);  // paused game, music still fades
  engine::Runtime::StepSeconds(0.5f);
  // Half a second is half of dark's fade from 1 to 0, and a quarter of light's from 0 to 0.8,
  // hence 0.5 and 0.2. The margin allows for whole frames.
  EXPECT_NEAR(AudioManager::PlaylistVolume("dark"), 0.5f, 0.02f);
  EXPECT_NEAR(rec->playlistVolumes["light"], 0.2f, 0.02f);
  engine::Runtime::StepSeconds(2);
  EXPECT_EQ(AudioManager::PlaylistVolume("dark"), 0);
  EXPECT_FLOAT_EQ(rec->playlistVolumes["light"], 0.8f);
  EXPECT_EQ(AudioManager::playlists(), (std::vector<std::string>{"dark", "light"}));
}

TEST_F(AudioTest, NotANumberNeverReachesTheDevice) {
  AudioManager::StartPlaylist("dark", 0.6f);
  AudioManager::FadePlaylist("dark", std::nanf(""), 1);
  engine::Runtime::StepSeconds(1);
  // A target that is not a number leaves the volume alone.
  EXPECT_FLOAT_EQ(rec->playlistVolumes["dark"], 0.6f);
  AudioManager::FadePlaylist("dark", 0.2f, std::nanf(""));
  // No step in between: a duration that is not a number makes the fade immediate.
  EXPECT_FLOAT_EQ(rec->playlistVolumes["dark"], 0.2f);
  AudioManager::Play("CLICK", std::nanf(""), std::nanf(""), std::nanf(""));
  ASSERT_EQ(rec->played.size(), 1u);
  EXPECT_EQ(rec->played[0].volume, 0);
  EXPECT_EQ(rec->played[0].pitch, 1);
  EXPECT_EQ(rec->played[0].delay, 0);
}

TEST_F(AudioTest, MutedMusicIsSilentButKeepsItsVolume) {
  AudioManager::StartPlaylist("dark", 0.6f);
  AudioManager::MuteMusic(true);
  EXPECT_EQ(rec->playlistVolumes["dark"], 0);
  AudioManager::FadePlaylist("dark", 1, 0.5f);
  engine::Runtime::StepSeconds(1);
  EXPECT_EQ(rec->playlistVolumes["dark"], 0);
  // The fade ran on behind the mute, so unmuting sends 1 at once, without another step.
  EXPECT_EQ(AudioManager::PlaylistVolume("dark"), 1);
  AudioManager::MuteMusic(false);
  EXPECT_EQ(rec->playlistVolumes["dark"], 1);
}

TEST_F(AudioTest, ResetGoesBackToSilence) {
  AudioManager::MuteBus(engine::kSfxBus, true);
  AudioManager::MuteMusic(true);
  engine::Runtime::Reset();
  EXPECT_EQ(dynamic_cast<engine::RecordingAudioBackend*>(AudioManager::backend()), nullptr);
  EXPECT_FALSE(AudioManager::IsBusMuted(engine::kSfxBus));
  EXPECT_FALSE(AudioManager::IsMusicMuted());
  EXPECT_TRUE(AudioManager::playlists().empty());
}

}  // namespace
