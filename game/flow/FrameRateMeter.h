// Samples the frame rate every `updateInterval` seconds and keeps the highest and lowest
// sample; the logo and the splash measure the device with it and store the result for the
// quality manager.
//
//   meter.timeleft = meter.updateInterval;
//   meter.Sample(engine::Time::displayDeltaTime(), engine::Time::timeScale());  // every frame
//   meter.Store();                                                       // ANDROID_FPS_*
#pragma once

#include <cstdint>

namespace game {

struct FrameRateMeter {
  float updateInterval = 0.5f;
  float accum = 0;
  int32_t frames = 0;
  float timeleft = 0;
  int32_t maxFps = 0;
  int32_t minFps = 99999;

  // One frame of `frameSeconds`. Frames that took no time (a paused clock) are not samples.
  void Sample(float frameSeconds, float timeScale);
  // "ANDROID_FPS_MAX" and "ANDROID_FPS_MIN" in the built-in store.
  void Store() const;
};

}  // namespace game
