/*
 * Averages the frame rate over each interval and keeps the extremes until Store writes them.
 */
#include "game/flow/FrameRateMeter.h"

#include "engine/Prefs.h"
#include "game/core/PrefsConfig.h"

namespace game {

namespace {
constexpr int32_t kHighestBelievable = 9998;
}

void FrameRateMeter::Sample(float frameSeconds, float timeScale) {
  if (!(frameSeconds > 0)) return;
  timeleft -= frameSeconds;
  // Sums rates, not times: at time scale 1, frames of 0.01 and 0.02 seconds average (100 + 50) / 2
  // = 75.
  accum += timeScale / frameSeconds;
  ++frames;
  if (timeleft > 0) return;
  const int32_t fps = static_cast<int32_t>(accum / static_cast<float>(frames));
  if (fps > maxFps && fps <= kHighestBelievable) maxFps = fps;
  // A sample of 0 never becomes the minimum.
  if (fps >= 1 && fps < minFps) minFps = fps;
  accum = 0;
  frames = 0;
  timeleft = updateInterval;
}

void FrameRateMeter::Store() const {
  engine::Prefs::builtin().SetInt(PrefsConfig::ANDROID_FPS_MAX, maxFps);
  engine::Prefs::builtin().SetInt(PrefsConfig::ANDROID_FPS_MIN, minFps);
}

}  // namespace game
