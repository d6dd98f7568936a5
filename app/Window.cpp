#include "app/Window.h"

#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/AudioDevice.h"
#include "app/EventRouter.h"
#include "app/Renderer.h"
#include "app/Session.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/LevelSelect.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace app {

engine::Vector2 PointToPixels(float x, float y, int windowW, int windowH, int drawableW,
                              int drawableH) {
  float sx = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1;
  float sy = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1;
  return {x * sx, static_cast<float>(drawableH) - y * sy};
}

namespace {

struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  int drawW = 0, drawH = 0, winW = 0, winH = 0;
  float dpi = 96;

  ~Window() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void RefreshSize() {
    SDL_GetWindowSize(window, &winW, &winH);
    SDL_GL_GetDrawableSize(window, &drawW, &drawH);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
      dpi = ddpi;
    engine::Screen::SetSize(drawW, drawH, dpi);
  }
};

}  // namespace

int RunWindowed(const Options& o) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // touches arrive once, as touches
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "tilefold: no window (" << SDL_GetError() << "); try --headless or --screenshot\n";
    return 1;
  }
  auto w = std::make_unique<Window>();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  w->window = SDL_CreateWindow("Tilefold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window) {
    std::cerr << "tilefold: cannot open the window: " << SDL_GetError() << "\n";
    return 1;
  }
  w->gl = SDL_GL_CreateContext(w->window);
  if (!w->gl || SDL_GL_MakeCurrent(w->window, w->gl) != 0) {
    std::cerr << "tilefold: no OpenGL ES 3 context: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  w->RefreshSize();

  StartResult start = StartGame(o.level, w->drawW, w->drawH, w->dpi, SDL_GetPerformanceCounter());
  if (!start.ok) {
    std::cerr << "tilefold: " << start.message << "\n";
    return 1;
  }
  engine::Application::SetPlatform(engine::RuntimePlatform::DESKTOP);
  std::shared_ptr<engine::AudioBackend> audio = CreateDeviceAudio();
  if (audio) engine::AudioManager::SetBackend(audio);

  Renderer renderer;
  if (!renderer.Init()) {
    std::cerr << "tilefold: the renderer could not start\n";
    return 1;
  }

  FrameClock clock;
  EventRouter router;
  router.SetSizes(w->winW, w->winH, w->drawW, w->drawH);
  bool fullscreen = false;
  uint64_t last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  int framesLeft = o.frames;
  bool running = o.frames != 0;
  std::string shownLevel;
  bool musicStarted = false;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      EventResult r = router.Handle(e);
      if (r.quit) running = false;
      if (r.resized) {
        w->RefreshSize();
        router.SetSizes(w->winW, w->winH, w->drawW, w->drawH);
      }
      if (r.focusLost) SaveAll();
      if (r.toggleFullscreen) {
        fullscreen = !fullscreen;
        SDL_SetWindowFullscreen(w->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        w->RefreshSize();
        router.SetSizes(w->winW, w->winH, w->drawW, w->drawH);
      }
    }
    if (!running) break;

    uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / freq;
    last = now;
    int steps = clock.Advance(dt);
    // Music once the level has run its first frames: it may bring playlists of its own.
    if (!musicStarted && engine::Time::frameCount() >= 2) {
      StartMusic();
      musicStarted = true;
    }
    if (framesLeft > 0) {
      framesLeft -= steps;
      if (framesLeft <= 0) running = false;
    }
    if (engine::Application::quitRequested()) running = false;
    if (engine::Application::moveTaskToBackRequested()) {
      SDL_MinimizeWindow(w->window);
      if (!engine::Application::quitRequested()) engine::Application::ClearRequests();
    }

    // The window names the level being played.
    std::string level = engine::LevelSelect::CurrentLevel();
    if (level != shownLevel) {
      shownLevel = level;
      SDL_SetWindowTitle(w->window, level.empty() ? "Tilefold" : ("Tilefold - " + level).c_str());
    }

    renderer.Render(w->drawW, w->drawH, 0);
    SDL_GL_SwapWindow(w->window);

    // A frame-rate cap the game asked for (the swap already waits for the display).
    int fps = engine::Application::targetFrameRate();
    if (fps > 0) {
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
      double budget = 1.0 / fps;
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }
  SaveAll();
  engine::AudioManager::SetBackend(nullptr);
  return 0;
}

}  // namespace app
