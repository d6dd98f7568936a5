// A throwaway browser program that proves the web rig, not the game's front end: a WebGL 2
// context made as the front end must make it, the game's renderer drawing level 1x from the
// packed levels and font, and the page told of the first frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>

#include "app/Renderer.h"
#include "content/PlayHarness.h"

namespace {

struct Smoke {
  Smoke(int w, int h) : play(1, w, h), width(w), height(h) {}
  content::PlayHarness play;
  app::Renderer renderer;
  int width, height, frames = 0;
};
Smoke* smoke = nullptr;

void Frame() {
  smoke->play.Step(1);
  smoke->renderer.Render(smoke->width, smoke->height, 0);
  if (++smoke->frames == 1) EM_ASM(Module.onFirstFrame());
}

// Tells the player (through the page, web/index.html) and the log why the program cannot run.
int Fail(const char* why) {
  std::fprintf(stderr, "smoke: %s\n", why);
  EM_ASM(Module.onFailure(UTF8ToString($0)), why);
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

  smoke = new Smoke(width, height);
  content::LoadResult loaded = smoke->play.LoadLevel("1x");
  if (!loaded.ok()) return Fail(loaded.Message().c_str());
  if (!smoke->renderer.Init() || !smoke->renderer.textAvailable())
    return Fail("The renderer or its font did not start.");
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
