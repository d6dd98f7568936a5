// The desktop window: SDL2 with an OpenGL ES 3 context, mouse and touch as the one pointer.
//
//   app::Window window;
//   std::string error;
//   if (!window.Open(options, error)) return fail(error);
//   while (window.Frame()) {}
//   window.Close();  // saves
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/EventRouter.h"
#include "app/FrontEnd.h"
#include "app/Options.h"
#include "engine/Math.h"

namespace app {

// Opens the window and plays until the window closes or the game quits; saves on the way out.
int RunWindowed(const Options& options);

// Window points (origin top left) to drawable pixels with the origin bottom left.
engine::Vector2 PointToPixels(float x, float y, int windowW, int windowH, int drawableW,
                              int drawableH);

// The sizes the game draws and maps the pointer with.
struct WindowSizes {
  int windowW = 0, windowH = 0;      // points
  int drawableW = 0, drawableH = 0;  // pixels
};

// SDL's window and drawable sizes may be stale: a fullscreen request that no window manager
// answers leaves SDL reporting the display's size while the window keeps its own. The drawing
// surface knows its real size (`surfaceW` x `surfaceH`, 0 when unknown); the window's points
// follow it at SDL's pixel density.
WindowSizes SizesOfSurface(int sdlWindowW, int sdlWindowH, int sdlDrawableW, int sdlDrawableH,
                           int surfaceW, int surfaceH);

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and starts the game on `options.level`. False and `error` on failure.
  bool Open(const Options& options, std::string& error);
  // The front end's frame: the pending events to the session's input, the game's steps for
  // the time that passed, the picture drawn and shown. False once the window is closed, the
  // game quits or `options.frames` have run.
  bool Frame();
  // Saves and lets the audio device go; the window closes with the object.
  void Close();

  const WindowSizes& sizes() const { return sizes_; }
  bool fullscreen() const { return mode_ != Mode::WINDOWED; }

 private:
  enum class Mode { WINDOWED, FULLSCREEN, COVERING };
  void RefreshSize();
  void ToggleFullscreen();
  void CoverDisplayIfNotFullscreen();

  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  bool sdlStarted_ = false;
  WindowSizes sizes_;
  float dpi_ = 96;
  std::unique_ptr<FrontEnd> game_ = std::make_unique<FrontEnd>();
  EventRouter router_;
  uint64_t last_ = 0;
  int framesLeft_ = -1;
  bool firstFrameShown_ = false;
  std::string shownLevel_;
  Mode mode_ = Mode::WINDOWED;
  SDL_Rect windowed_{};           // where the window was before fullscreen
  WindowSizes beforeFullscreen_;  // to see whether a window manager answered
  int fullscreenWait_ = 0;        // frames left to wait for that answer
};

}  // namespace app
