/*
 * Runs the game in an SDL window with an OpenGL ES 3 context. RunWindowed calls Open once, Frame
 * until it returns false, then Close; the destructor frees whatever Open got as far as creating.
 * Each Frame handles the waiting events, refreshes the sizes, steps and draws the game, and swaps.
 * The shared state is sizes_: RefreshSize updates it and passes it on to the session and the
 * router, and the fullscreen fallback watches it to see whether a request took effect.
 */
#include "app/Window.h"

#include <EGL/egl.h>

#include <cmath>
#include <iostream>

#include "app/StartTimings.h"
#include "engine/Log.h"

namespace app {

// Window points have y going down, the result has y going up from the bottom. With an 800x600
// window and a 1600x1200 drawable, (100, 50) becomes (200, 1100). A zero window size gives a scale
// of 1 instead of a division by zero.
engine::Vector2 PointToPixels(float x, float y, int windowW, int windowH, int drawableW,
                              int drawableH) {
  float sx = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1;
  float sy = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1;
  return {x * sx, static_cast<float>(drawableH) - y * sy};
}

// The surface's real size replaces SDL's drawable size, and the window size is worked back from it
// through SDL's density. SDL's 800x600 window and 1600x1200 drawable give a density of 2, so a
// 1920x1080 surface makes the window 960x540. Without a surface size SDL's figures stand.
WindowSizes SizesOfSurface(int sdlWindowW, int sdlWindowH, int sdlDrawableW, int sdlDrawableH,
                           int surfaceW, int surfaceH) {
  WindowSizes s{sdlWindowW, sdlWindowH, sdlDrawableW, sdlDrawableH};
  if (surfaceW <= 0 || surfaceH <= 0) return s;
  s.drawableW = surfaceW;
  s.drawableH = surfaceH;
  // Pixels per point as SDL sees them (2 on a high-density display, else 1).
  const float densityX = sdlWindowW > 0 && sdlDrawableW > 0
                             ? static_cast<float>(sdlDrawableW) / static_cast<float>(sdlWindowW)
                             : 1.0f;
  const float densityY = sdlWindowH > 0 && sdlDrawableH > 0
                             ? static_cast<float>(sdlDrawableH) / static_cast<float>(sdlWindowH)
                             : 1.0f;
  s.windowW = static_cast<int>(std::lround(static_cast<float>(surfaceW) / densityX));
  s.windowH = static_cast<int>(std::lround(static_cast<float>(surfaceH) / densityY));
  return s;
}

namespace {

// A window manager gets this many frames to answer a fullscreen request.
constexpr int kFullscreenWaitFrames = 30;

// The real size of the surface SDL's context draws to, when that context is EGL's (SDL uses
// EGL for OpenGL ES); 0 otherwise.
void CurrentSurfaceSize(int& w, int& h) {
  // Zero on every early or failed path tells SizesOfSurface that the size is unknown.
  w = h = 0;
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return;
  EGLint ew = 0, eh = 0;
  if (eglQuerySurface(display, surface, EGL_WIDTH, &ew) &&
      eglQuerySurface(display, surface, EGL_HEIGHT, &eh)) {
    w = ew;
    h = eh;
  }
}

bool SameSizes(const WindowSizes& a, const WindowSizes& b) {
  return a.windowW == b.windowW && a.windowH == b.windowH && a.drawableW == b.drawableW &&
         a.drawableH == b.drawableH;
}

}  // namespace

// Undoes Open in reverse order; the checks let it run after an Open that failed half way.
Window::~Window() {
  // The game's GL objects go before their context.
  game_.reset();
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

bool Window::Open(const Options& o, std::string& error) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // touches arrive once, as touches
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no window (") + SDL_GetError() + "); try --headless or --screenshot";
    return false;
  }
  sdlStarted_ = true;
  // These attributes only count if set before the window is created.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  // The renderer draws in its own framebuffer (with depth) and copies the colour here.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow("Tilefold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                             o.height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_ || SDL_GL_MakeCurrent(window_, gl_) != 0) {
    error = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetSwapInterval(1);
  // Needs the context to be current, for the surface query, and must come before Start, which
  // takes its size and dpi from here.
  RefreshSize();
  MarkStartPhase("window");

  Display display;
  display.width = sizes_.drawableW;
  display.height = sizes_.drawableH;
  display.dpi = dpi_;
  display.platform = engine::RuntimePlatform::DESKTOP;
  display.seed = SDL_GetPerformanceCounter();
  display.dataFolder = session::Session::PlayerDataFolder();
  display.sound = true;
  if (!game_->Start(o, display, error)) return false;
  // Taken after loading, so that the time Start took is not counted into the first frame.
  last_ = SDL_GetPerformanceCounter();
  // Positive counts down, 0 ends at the next Frame, and a negative value runs without limit.
  framesLeft_ = o.frames;
  return true;
}

void Window::RefreshSize() {
  int winW = 0, winH = 0, drawW = 0, drawH = 0, surfaceW = 0, surfaceH = 0;
  SDL_GetWindowSize(window_, &winW, &winH);
  SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
  CurrentSurfaceSize(surfaceW, surfaceH);
  const WindowSizes now = SizesOfSurface(winW, winH, drawW, drawH, surfaceW, surfaceH);
  // Runs every frame, so an unchanged size must end here, before the session and the router are
  // told.
  if (SameSizes(now, sizes_)) return;
  sizes_ = now;
  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    dpi_ = ddpi;
  if (game_->started()) game_->session().Resize(sizes_.drawableW, sizes_.drawableH, dpi_);
  router_.SetSizes(sizes_.windowW, sizes_.windowH, sizes_.drawableW, sizes_.drawableH);
}

void Window::ToggleFullscreen() {
  switch (mode_) {
    case Mode::WINDOWED:
      // Kept for leaving COVERING, where the window was moved and resized by hand and has to be
      // put back the same way.
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      beforeFullscreen_ = sizes_;
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      mode_ = Mode::FULLSCREEN;
      fullscreenWait_ = kFullscreenWaitFrames;
      break;
    case Mode::FULLSCREEN:
      SDL_SetWindowFullscreen(window_, 0);
      mode_ = Mode::WINDOWED;
      break;
    case Mode::COVERING:
      SDL_SetWindowBordered(window_, SDL_TRUE);
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
      mode_ = Mode::WINDOWED;
      break;
  }
}

// Where no window manager makes the window fullscreen (a bare X server), a borderless window
// over the whole display does the same.
void Window::CoverDisplayIfNotFullscreen() {
  // Decides once per request: the 30th call after ToggleFullscreen brings the counter to 0 and
  // goes on, and later calls stop at the `<= 0` test.
  if (mode_ != Mode::FULLSCREEN || fullscreenWait_ <= 0 || --fullscreenWait_ > 0) return;
  if (!SameSizes(sizes_, beforeFullscreen_)) return;  // answered
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
  engine::Log::Info("no window manager made the window fullscreen: covering the display");
  // Withdraws the unanswered request before the window is shaped by hand.
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  mode_ = Mode::COVERING;
}

bool Window::Frame() {
  if (framesLeft_ == 0) return false;
  session::Session& game = game_->session();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    EventResult r = router_.Handle(e, game);
    if (r.quit) return false;
    if (r.resized) RefreshSize();  // before the events that follow it in this batch
    if (r.focusLost || r.focusGained) game.FocusChanged(r.focusGained);
    if (r.hidden || r.shown) game.SetPaused(r.hidden);
    if (r.toggleFullscreen) ToggleFullscreen();
  }
  // Every frame, not only on SDL's size events: those can be missing or wrong.
  RefreshSize();
  CoverDisplayIfNotFullscreen();

  uint64_t now = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  double dt = static_cast<double>(now - last_) / freq;
  last_ = now;
  const int steps = game_->Frame(dt, sizes_.drawableW, sizes_.drawableH);
  SDL_GL_SwapWindow(window_);
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    MarkStartPhase("first frame");
    ReportStartTimings(std::cerr);
  }
  bool running = true;
  if (framesLeft_ > 0) {
    // Counts game steps, not swaps, so a slow frame may use up several. The clamp to 0 matters: 1
    // left less 3 steps is -2, which would otherwise mean no limit.
    framesLeft_ -= steps;
    if (framesLeft_ <= 0) {
      framesLeft_ = 0;
      running = false;
    }
  }
  if (game.QuitRequested()) running = false;
  if (game.TakeBackgroundRequest()) SDL_MinimizeWindow(window_);

  // The window names the level being played.
  const std::string& level = game.levelName();
  if (level != shownLevel_) {
    shownLevel_ = level;
    SDL_SetWindowTitle(window_, level.empty() ? "Tilefold" : ("Tilefold - " + level).c_str());
  }

  // A frame-rate cap the game asked for (the swap already waits for the display).
  int fps = game.TargetFrameRate();
  if (fps > 0) {
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
    double budget = 1.0 / fps;
    // At a cap of 30 the budget is 33.3 ms; after 16.7 ms spent the sleep is cut to 16 whole
    // milliseconds, so the delay asked for never passes the budget.
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
  return running;
}

void Window::Close() {
  game_->Close();
}

int RunWindowed(const Options& o) {
  Window window;
  std::string error;
  if (!window.Open(o, error)) {
    std::cerr << "tilefold: " << error << "\n";
    return 1;
  }
  while (window.Frame()) {
  }
  window.Close();
  return 0;
}

}  // namespace app
