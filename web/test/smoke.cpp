// A throwaway browser program that proves the web rig, not the game's web front end (no input,
// no sound, no resizing): a WebGL 2 context made as the front end must make it, the front
// end's frame function drawing level 1x from the packed levels and font, and the page
// (web/index.html) told of the first frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/FrontEnd.h"

namespace {

struct Smoke {
  app::FrontEnd game;
  int width = 0, height = 0, frames = 0;
  double last = 0;
};
Smoke* smoke = nullptr;

void Frame() {
  const double now = emscripten_get_now();
  smoke->game.Frame((now - smoke->last) / 1000.0, smoke->width, smoke->height);
  smoke->last = now;
  if (++smoke->frames == 1) EM_ASM(Module.onFirstFrame());
}

// Tells the player (through the page) and the log why the program cannot run.
int Fail(const std::string& why) {
  std::fprintf(stderr, "smoke: %s\n", why.c_str());
  EM_ASM(Module.onFailure(UTF8ToString($0)), why.c_str());
  return 1;
}

}  // namespace

int main() {
  setenv("TILEFOLD_LEVELS_DIR", "/levels", 1);

  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = static_cast<int>(cssW * ratio), height = static_cast<int>(cssH * ratio);
  emscripten_set_canvas_element_size("#canvas", width, height);

  // The renderer resolves its own multisampled picture into the canvas.
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.antialias = false;
  attrs.alpha = false;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context("#canvas", &attrs);
  if (gl <= 0 || emscripten_webgl_make_context_current(gl) != EMSCRIPTEN_RESULT_SUCCESS)
    return Fail("This browser cannot draw the game (no WebGL 2).");

  smoke = new Smoke;
  smoke->width = width;
  smoke->height = height;
  app::Options options;
  options.level = "1x";
  app::Display display;
  display.width = width;
  display.height = height;
  display.dpi = static_cast<float>(96 * ratio);
  display.platform = engine::RuntimePlatform::WEB;
  std::string error;
  if (!smoke->game.Start(options, display, error)) return Fail(error);
  if (!smoke->game.renderer().textAvailable()) return Fail("The font did not load.");
  smoke->last = emscripten_get_now();
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
