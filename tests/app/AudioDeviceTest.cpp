// Cues reach the sound device with their volume, pitch and delay; the music beds fade.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/AudioDevice.h"
#include "app/SoundSynth.h"
#include "engine/Audio.h"
#include "engine/Runtime.h"

namespace {

// Sends cues and playlist fades through engine::AudioManager to an OpenAL backend, then asks that
// same backend object what it is playing, at which gain and pitch, and what still waits. Delays
// and fades advance by the seconds handed to Update, so the tests step time themselves. Tests that
// need the sounds to be complete call FinishSynthesis first.
class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    // OpenAL's silent output: a device without speakers, so the test runs anywhere.
    setenv("ALSOFT_DRIVERS", "null", 1);
    // The driver variable is set before the device opens, because OpenAL Soft reads it while
    // initialising.
    audio = std::make_shared<app::OpenAlAudio>();
    if (!audio->Open()) GTEST_SKIP() << "no OpenAL device, not even the null output";
    engine::AudioManager::SetBackend(audio);
  }
  // Detaches the device so that it does not stay the manager's backend after the test. It runs
  // even when SetUp skipped.
  void TearDown() override { engine::AudioManager::SetBackend(nullptr); }
  std::shared_ptr<app::OpenAlAudio> audio;
};

TEST_F(AudioDeviceTest, CuesPlayWithVolumePitchAndDelay) {
  audio->FinishSynthesis();
  EXPECT_EQ(audio->cueCount(), app::CueNames().size()) << "every cue is made from start-up on";
  engine::AudioManager::Play("CLICK", 0.5f, 1.5f);
  EXPECT_EQ(audio->playingVoices(), 1);
  EXPECT_FLOAT_EQ(audio->lastGain(), 0.5f);
  EXPECT_FLOAT_EQ(audio->lastPitch(), 1.5f);

  engine::AudioManager::Play("VIRRA_SYMBOLS_OK", 1, 2, 0.25f);
  EXPECT_EQ(audio->pendingCount(), 1u);
  // Leaves 0.05 s of the 0.25 s delay; the next 0.1 s brings the total to 0.3 s and the cue
  // starts.
  audio->Update(0.2f);
  EXPECT_EQ(audio->pendingCount(), 1u) << "started before its delay";
  audio->Update(0.1f);
  EXPECT_EQ(audio->pendingCount(), 0u);
  EXPECT_FLOAT_EQ(audio->lastPitch(), 2);
  // A cue the table does not know still sounds.
  engine::AudioManager::Play("NOT_A_CUE");
  EXPECT_GE(audio->playingVoices(), 1);
}

// Asked for at once after the device opened, whether or not the background has made them yet.
TEST_F(AudioDeviceTest, SoundsAskedForBeforeTheyAreMadeStillSound) {
  engine::AudioManager::Play("CLICK");
  EXPECT_EQ(audio->playingVoices(), 1) << "a cue plays on the spot";
  app::StartMusic();
  // A fade of zero seconds, requested before FinishSynthesis, so the 0.5 must survive until the
  // bed exists.
  engine::AudioManager::FadePlaylist(app::kDarkPlaylist, 0.5f, 0);
  engine::AudioManager::Update(1.0f / 60);
  audio->FinishSynthesis();
  EXPECT_TRUE(audio->musicPlaying(app::kDarkPlaylist)) << "a bed plays once made";
  EXPECT_TRUE(audio->musicPlaying(app::kLightPlaylist));
  EXPECT_NEAR(audio->musicGain(app::kDarkPlaylist), 0.5f, 1e-4f)
      << "at the volume asked for while it was being made";
  EXPECT_EQ(audio->cueCount(), app::CueNames().size()) << "the one made early is not made twice";
}

TEST_F(AudioDeviceTest, MusicBedsFollowThePlaylistVolumes) {
  app::StartMusic();
  EXPECT_NEAR(audio->musicGain(app::kDarkPlaylist), 1, 1e-4f);
  EXPECT_NEAR(audio->musicGain(app::kLightPlaylist), 0, 1e-4f);
  engine::AudioManager::FadePlaylist(app::kDarkPlaylist, 0, 1);
  engine::AudioManager::FadePlaylist(app::kLightPlaylist, 1, 1);
  // Seventy steps of 1/60 s make about 1.17 s, enough to run past the one-second fades.
  for (int i = 0; i < 70; ++i) engine::AudioManager::Update(1.0f / 60);
  EXPECT_NEAR(audio->musicGain(app::kDarkPlaylist), 0, 0.02f);
  EXPECT_NEAR(audio->musicGain(app::kLightPlaylist), 1, 0.02f);
  engine::AudioManager::MuteMusic(true);
  engine::AudioManager::Update(1.0f / 60);
  // The light bed is the telling one here: it was near full volume, while the dark one had already
  // faded out.
  EXPECT_NEAR(audio->musicGain(app::kLightPlaylist), 0, 1e-4f);
}

}  // namespace
