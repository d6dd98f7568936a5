/*
 * Keeps the frame clock, the application's requests and the screen's settings in one TimeModule of
 * the current world, which the static accessors look up through M() at each call. Time::Advance
 * moves the scaled and unscaled clocks on by one frame; the getters just read what it left. Quit
 * and MoveTaskToBack raise flags that stay up until ClearRequests or ResetApplication lowers them.
 * Setters bring odd input into range rather than report it.
 */
#include "engine/Time.h"

#include "engine/Internal.h"
#include "engine/Platform.h"
#include "engine/Runtime.h"

namespace engine {

namespace {
struct TimeState {
  float deltaTime = 0, unscaledDeltaTime = 0;
  float time = 0, unscaledTime = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
  float displayDeltaTime = kFixedStep;
};

struct AppState {
  int targetFrameRate = -1;
  RuntimePlatform platform = RuntimePlatform::HEADLESS;
  bool quit = false;
  bool moveTaskToBack = false;
  int antiAliasing = 0;
};

struct ScreenState {
  int width = 1280, height = 720;
  float dpi = 96.0f;
  bool sleepTimeoutNever = false;
};

struct TimeModule {
  TimeState time;
  AppState app;
  ScreenState screen;
  // The platform clock's reading when the world began (this module is made with the world).
  double clockStart = World::Current().platform().Now();
};

TimeModule& M() {
  return World::Current().Module<TimeModule>(internal::ModuleId::TIME);
}
}  // namespace

// ---- Time -------------------------------------------------------------------------------------

float Time::deltaTime() {
  return M().time.deltaTime;
}
float Time::unscaledDeltaTime() {
  return M().time.unscaledDeltaTime;
}
float Time::time() {
  return M().time.time;
}
float Time::unscaledTime() {
  return M().time.unscaledTime;
}
float Time::timeScale() {
  return M().time.timeScale;
}
void Time::SetTimeScale(float s) {
  // The comparison is false for NaN too, so NaN ends up as 0 like a negative scale.
  M().time.timeScale = s > 0 ? s : 0;
}
int64_t Time::frameCount() {
  return M().time.frameCount;
}

double Time::realtimeSinceStartup() {
  // Reads the platform clock afresh, so it moves on within a frame and ignores the time scale,
  // unlike time() and unscaledTime().
  return World::Current().platform().Now() - M().clockStart;
}

float Time::displayDeltaTime() {
  return M().time.displayDeltaTime;
}
void Time::SetDisplayDeltaTime(float seconds) {
  if (seconds > 0) M().time.displayDeltaTime = seconds;
}

void Time::Advance(float unscaledDt) {
  // Written as a negated test so that NaN becomes 0 as well; once added to the running sums it
  // would stay there. A zero step still counts as a frame.
  if (!(unscaledDt > 0)) unscaledDt = 0;
  TimeState& t = M().time;
  t.unscaledDeltaTime = unscaledDt;
  // At a time scale of 0.5, a step of 0.02 adds 0.01 to time and 0.02 to unscaledTime.
  t.deltaTime = unscaledDt * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += unscaledDt;
  ++t.frameCount;
}

void Time::Reset() {
  // Also puts the time scale back to 1 and the display step back to kFixedStep. clockStart lies
  // outside TimeState, so realtimeSinceStartup runs on.
  M().time = TimeState{};
}

// ---- Application ------------------------------------------------------------------------------

int Application::targetFrameRate() {
  return M().app.targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
  // Zero and negative rates share the one value -1, so readers have a single case to test.
  M().app.targetFrameRate = fps <= 0 ? -1 : fps;
}
RuntimePlatform Application::platform() {
  return M().app.platform;
}
void Application::SetPlatform(RuntimePlatform p) {
  M().app.platform = p;
}
bool Application::isMobilePlatform() {
  const RuntimePlatform p = M().app.platform;
  return p == RuntimePlatform::ANDROID || p == RuntimePlatform::IOS;
}
void Application::Quit() {
  M().app.quit = true;
}
bool Application::quitRequested() {
  return M().app.quit;
}
void Application::MoveTaskToBack() {
  M().app.moveTaskToBack = true;
}
bool Application::moveTaskToBackRequested() {
  return M().app.moveTaskToBack;
}
void Application::ClearRequests() {
  AppState& app = M().app;
  app.quit = false;
  app.moveTaskToBack = false;
}
std::string Application::version() {
  return "1.0";
}

namespace internal {
void ResetApplication() {
  TimeModule& m = M();
  // Replaces the whole AppState, so the platform returns to HEADLESS and anti-aliasing to 0 along
  // with the requests. Screen size and dpi are kept.
  m.app = AppState{};
  m.screen.sleepTimeoutNever = false;
}
}  // namespace internal

// ---- QualitySettings --------------------------------------------------------------------------

int QualitySettings::antiAliasing() {
  return M().app.antiAliasing;
}
// A request for 6 gives 4, 16 gives 8, and 1 or a negative count gives 0.
void QualitySettings::SetAntiAliasing(int samples) {
  // Only the sample counts a device offers; anything else rounds down.
  M().app.antiAliasing = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

// ---- Screen -----------------------------------------------------------------------------------

int Screen::width() {
  return M().screen.width;
}
int Screen::height() {
  return M().screen.height;
}
float Screen::dpi() {
  return M().screen.dpi;
}
void Screen::SetSize(int w, int h, float dpi) {
  ScreenState& screen = M().screen;
  // Width and height stay at least 1, so an aspect ratio can be computed without dividing by zero.
  screen.width = w > 0 ? w : 1;
  screen.height = h > 0 ? h : 1;
  screen.dpi = dpi > 0 ? dpi : 96.0f;
}
bool Screen::sleepTimeoutNever() {
  return M().screen.sleepTimeoutNever;
}
void Screen::SetSleepTimeoutNever(bool v) {
  M().screen.sleepTimeoutNever = v;
}

}  // namespace engine
