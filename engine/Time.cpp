#include "engine/Time.h"

#include <chrono>

#include "engine/Internal.h"

namespace engine {

namespace {
struct TimeState {
  float deltaTime = 0, unscaledDeltaTime = 0;
  float time = 0, unscaledTime = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
};
TimeState g_time;

const auto g_start = std::chrono::steady_clock::now();

struct AppState {
  int targetFrameRate = -1;
  RuntimePlatform platform = RuntimePlatform::HEADLESS;
  bool quit = false;
  bool moveTaskToBack = false;
  int antiAliasing = 0;
};
AppState g_app;

struct ScreenState {
  int width = 1280, height = 720;
  float dpi = 96.0f;
  bool sleepTimeoutNever = false;
};
ScreenState g_screen;
}  // namespace

// ---- Time -------------------------------------------------------------------------------------

float Time::deltaTime() {
  return g_time.deltaTime;
}
float Time::unscaledDeltaTime() {
  return g_time.unscaledDeltaTime;
}
float Time::time() {
  return g_time.time;
}
float Time::unscaledTime() {
  return g_time.unscaledTime;
}
float Time::timeScale() {
  return g_time.timeScale;
}
void Time::SetTimeScale(float s) {
  g_time.timeScale = s > 0 ? s : 0;
}
int64_t Time::frameCount() {
  return g_time.frameCount;
}

double Time::realtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

void Time::Advance(float unscaledDt) {
  if (!(unscaledDt > 0)) unscaledDt = 0;
  g_time.unscaledDeltaTime = unscaledDt;
  g_time.deltaTime = unscaledDt * g_time.timeScale;
  g_time.time += g_time.deltaTime;
  g_time.unscaledTime += unscaledDt;
  ++g_time.frameCount;
}

void Time::Reset() {
  g_time = TimeState{};
}

// ---- Application ------------------------------------------------------------------------------

int Application::targetFrameRate() {
  return g_app.targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
  g_app.targetFrameRate = fps <= 0 ? -1 : fps;
}
RuntimePlatform Application::platform() {
  return g_app.platform;
}
void Application::SetPlatform(RuntimePlatform p) {
  g_app.platform = p;
}
bool Application::isMobilePlatform() {
  return g_app.platform == RuntimePlatform::ANDROID || g_app.platform == RuntimePlatform::IOS;
}
void Application::Quit() {
  g_app.quit = true;
}
bool Application::quitRequested() {
  return g_app.quit;
}
void Application::MoveTaskToBack() {
  g_app.moveTaskToBack = true;
}
bool Application::moveTaskToBackRequested() {
  return g_app.moveTaskToBack;
}
void Application::ClearRequests() {
  g_app.quit = false;
  g_app.moveTaskToBack = false;
}
std::string Application::version() {
  return "1.0";
}

namespace internal {
void ResetApplication() {
  g_app = AppState{};
  g_screen.sleepTimeoutNever = false;
}
}  // namespace internal

// ---- QualitySettings --------------------------------------------------------------------------

int QualitySettings::antiAliasing() {
  return g_app.antiAliasing;
}
void QualitySettings::SetAntiAliasing(int samples) {
  // Only the sample counts a device offers; anything else rounds down.
  g_app.antiAliasing = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

// ---- Screen -----------------------------------------------------------------------------------

int Screen::width() {
  return g_screen.width;
}
int Screen::height() {
  return g_screen.height;
}
float Screen::dpi() {
  return g_screen.dpi;
}
void Screen::SetSize(int w, int h, float dpi) {
  g_screen.width = w > 0 ? w : 1;
  g_screen.height = h > 0 ? h : 1;
  g_screen.dpi = dpi > 0 ? dpi : 96.0f;
}
bool Screen::sleepTimeoutNever() {
  return g_screen.sleepTimeoutNever;
}
void Screen::SetSleepTimeoutNever(bool v) {
  g_screen.sleepTimeoutNever = v;
}

}  // namespace engine
