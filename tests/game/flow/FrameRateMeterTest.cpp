#include <gtest/gtest.h>

#include <vector>

#include "game/flow/FrameRateMeter.h"

namespace {

// Samples every half second; frames too fast or too slow to be believed never move the
// extremes.
TEST(FrameRateMeterTest, KeepsTheBelievableHighestAndLowestSamples) {
  struct Case {
    const char* what;
    std::vector<float> frameSeconds;  // one sample's frames each
    int maxFps, minFps;
  } cases[] = {
      // Frame times a float holds exactly, so that each sample ends on its half second.
      {"steady 64", {1.0f / 64}, 64, 64},
      {"32 then 64", {1.0f / 32, 1.0f / 64}, 64, 32},
      {"beyond 9998 never raises the highest", {1.0f / 16384, 1.0f / 16}, 16, 16},
      {"below 1 never lowers the lowest", {2.0f, 1.0f / 32}, 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::FrameRateMeter meter;
    meter.timeleft = meter.updateInterval;
    for (float dt : c.frameSeconds) {
      // One sample: frames of dt until half a second has passed.
      const int frames = dt >= meter.updateInterval ? 1 : static_cast<int>(meter.updateInterval / dt);
      for (int i = 0; i < frames; ++i) meter.Sample(dt, 1);
    }
    EXPECT_EQ(meter.maxFps, c.maxFps);
    EXPECT_EQ(meter.minFps, c.minFps);
  }
  // A paused clock (no time passed) is no sample at all.
  game::FrameRateMeter meter;
  meter.Sample(0, 1);
  EXPECT_EQ(meter.frames, 0);
  EXPECT_EQ(meter.maxFps, 0);
}

}  // namespace
