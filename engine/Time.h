// Frame time, time scale and the application-wide settings the front end reads.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Time {
 public:
  static float deltaTime();  // scaled; 0 while the time scale is 0
  static float unscaledDeltaTime();
  static float time();  // scaled seconds since start
  static float unscaledTime();
  static float timeScale();
  static void SetTimeScale(float s);  // negative values clamp to 0
  static int64_t frameCount();
  static double realtimeSinceStartup();  // wall clock, for diagnostics only
  // Real seconds between the last two pictures the front end showed. The game steps at a
  // fixed rate whatever the display's, so a frame-rate meter reads the display's rate here;
  // the fixed step where nothing measures it (headless runs, tests).
  static float displayDeltaTime();
  static void SetDisplayDeltaTime(float seconds);  // not positive: ignored

  // Driven by the main loop.
  static void Advance(float unscaledDt);
  static void Reset();
};

enum class RuntimePlatform { DESKTOP, WEB, ANDROID, IOS, HEADLESS };

class Application {
 public:
  static int targetFrameRate();  // -1: as fast as the display allows
  static void SetTargetFrameRate(int fps);
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);
  static bool isMobilePlatform();
  static void Quit();  // asks the front end to close after this frame
  static bool quitRequested();
  static void MoveTaskToBack();  // phones send the game to the background; desktops minimise
  static bool moveTaskToBackRequested();
  static void ClearRequests();
  static std::string version();
};

class QualitySettings {
 public:
  static int antiAliasing();  // 0, 2, 4 or 8 samples
  static void SetAntiAliasing(int samples);
};

// The drawable size in pixels, set by the front end (tests set it too).
class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetSize(int w, int h, float dpi = 96.0f);
  static bool sleepTimeoutNever();
  static void SetSleepTimeoutNever(bool v);
};

}  // namespace engine
