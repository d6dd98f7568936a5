/*
 * Picks one of three ways to run from the parsed options: headless, a single offscreen screenshot,
 * or the window. The headless and windowed runs supply their own exit code, while a screenshot's
 * success or error text becomes 0 or 1 here. A screenshot goes through the same FrontEnd as other
 * front ends, but steps the session by a fixed count.
 */
#include "app/GameApp.h"

#include <iostream>
#include <memory>
#include <vector>

#include "app/DesktopPlatform.h"
#include "app/FrontEnd.h"
#include "app/GlContext.h"
#include "app/Renderer.h"
#include "app/StartTimings.h"
#include "app/Window.h"
#include "engine/World.h"
#include "session/HeadlessRun.h"

namespace app {

namespace {

// At 1/60 s a frame these are 2 seconds for a screenshot and 10 for a headless run, used when
// frames is negative, meaning not given.
constexpr int kScreenshotFrames = 120;
constexpr int kHeadlessFrames = 600;

int RunHeadless(const Options& o) {
  session::HeadlessRun run;
  run.opening = {o.level, o.file, o.moves, o.replay};
  run.frames = o.frames < 0 ? kHeadlessFrames : o.frames;
  run.seed = o.seed.value_or(1);
  run.width = o.width;
  run.height = o.height;
  run.dataFolder = o.dataDir;
  return session::RunHeadless(run, std::cout, std::cerr);
}

}  // namespace

bool RenderScreenshot(const Options& o, std::string& error) {
  // Declared first so that it is destroyed last: the context outlives the target and the game.
  OffscreenContext context;
  if (!context.Create()) {
    error = "no offscreen OpenGL ES context: " + context.error();
    return false;
  }
  MarkStartPhase("context");
  OffscreenTarget target;
  if (!target.Resize(o.width, o.height)) {
    error = "no offscreen framebuffer";
    return false;
  }
  FrontEnd game;
  // Sound stays off and the platform stays HEADLESS by Display's defaults, so no audio device is
  // opened.
  Display display;
  display.width = o.width;
  display.height = o.height;
  if (!game.Start(o, display, error)) return false;
  // Steps the session directly instead of calling Frame, so the picture depends on the number of
  // steps and not on elapsed time.
  game.session().Step(o.frames < 0 ? kScreenshotFrames : o.frames);
  MarkStartPhase("steps");
  game.Draw(o.width, o.height, target.fbo());
  std::vector<uint8_t> pixels = game.renderer().ReadPixels(o.width, o.height, target.fbo());
  MarkStartPhase("first frame");
  if (!WritePng(o.screenshot, o.width, o.height, pixels)) {
    error = "cannot write " + o.screenshot;
    return false;
  }
  MarkStartPhase("png");
  ReportStartTimings(std::cerr);
  game.Close();
  return true;
}

int Run(const Options& o) {
  if (o.timings) EnableStartTimings();
  engine::World::Current().SetPlatform(std::make_shared<DesktopPlatform>());
  // Tested before the screenshot; ParseOptions has already refused the two together.
  if (o.headless) return RunHeadless(o);
  if (!o.screenshot.empty()) {
    std::string error;
    if (!RenderScreenshot(o, error)) {
      std::cerr << "tilefold: " << error << "\n";
      return 1;
    }
    std::cout << "wrote " << o.screenshot << "\n";
    return 0;
  }
  return RunWindowed(o);
}

}  // namespace app
