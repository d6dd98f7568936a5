#include "app/GameApp.h"

#include <iostream>

#include "app/GlContext.h"
#include "app/Renderer.h"
#include "app/Session.h"
#include "app/Window.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace app {

bool RenderScreenshot(const std::string& path, int width, int height, int frames,
                      std::string& error) {
  OffscreenContext context;
  if (!context.Create()) {
    error = "no offscreen OpenGL ES context: " + context.error();
    return false;
  }
  Renderer renderer;
  if (!renderer.Init()) {
    error = "the renderer could not start";
    return false;
  }
  OffscreenTarget target;
  if (!target.Resize(width, height)) {
    error = "no offscreen framebuffer";
    return false;
  }
  for (int i = 0; i < frames; ++i) engine::Runtime::Step(engine::kFixedStep);
  renderer.Render(width, height, target.fbo());
  if (!WritePng(path, width, height, renderer.ReadPixels(width, height, target.fbo()))) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

int Run(const Options& o) {
  const bool offscreen = o.headless || !o.screenshot.empty();
  if (offscreen) {
    StartResult start = StartGame(o.level, o.width, o.height);
    if (!start.ok) {
      std::cerr << "tilefold: " << start.message << "\n";
      return 1;
    }
    engine::Application::SetPlatform(engine::RuntimePlatform::HEADLESS);
    if (!o.screenshot.empty()) {
      std::string error;
      if (!RenderScreenshot(o.screenshot, o.width, o.height, o.frames < 0 ? 120 : o.frames,
                            error)) {
        std::cerr << "tilefold: " << error << "\n";
        return 1;
      }
      std::cout << "wrote " << o.screenshot << " (" << start.level << ")\n";
      return 0;
    }
    int frames = o.frames < 0 ? 600 : o.frames, ran = 0;
    for (; ran < frames && !engine::Application::quitRequested(); ++ran)
      engine::Runtime::Step(engine::kFixedStep);
    SaveAll();
    std::cout << "ran " << start.level << " for " << ran << " frames\n";
    return 0;
  }
  return RunWindowed(o);
}

}  // namespace app
