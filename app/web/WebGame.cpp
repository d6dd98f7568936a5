#include "app/web/WebGame.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/web/WebPlatform.h"
#include "content/BoardCheck.h"
#include "content/LevelLoader.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "game/core/PrefsConfig.h"
#include "game/flow/UIScript.h"

namespace app {

namespace {

constexpr const char* kCanvas = "#canvas";
// Where the page packs the level files.
constexpr const char* kLevelsFolder = "/levels";

// The page tells apart phones and tablets (a finger is the main pointer) from computers.
EM_JS(int, MainPointerIsAFinger, (),
      { return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0; });

// The page keeps one history entry of its own, so that the browser's back (a phone's back
// gesture) comes to the game as its back key instead of leaving the page.
EM_JS(void, KeepBackForTheGame, (), {
  history.pushState({tilefold : 1}, "");
  window.addEventListener(
      'popstate', function() {
        history.pushState({tilefold : 1}, "");
        _tilefold_back();
      });
});

// The game asked to go to the background: the page gives way to the one before it.
EM_JS(void, LeavePage, (), { history.go(-2); });

const char* LoadOutcomeName(engine::LoadOutcome o) {
  switch (o) {
    case engine::LoadOutcome::FRESH:
      return "fresh";
    case engine::LoadOutcome::SAVE:
      return "save";
    case engine::LoadOutcome::BACKUP:
      return "backup";
    case engine::LoadOutcome::LOST:
      return "lost";
  }
  return "";
}

WebGame* Of(void* userData) {
  return static_cast<WebGame*>(userData);
}

// The touch points that changed in a touch event, to the one pointer.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
  WebGame& web = *Of(userData);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const double x = static_cast<double>(t.clientX), y = static_cast<double>(t.clientY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
      web.input().TouchStart(t.identifier, x, y, web.session());
    else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
      web.input().TouchMove(t.identifier, x, y, web.session());
    else
      web.input().TouchEnd(t.identifier, x, y, web.session());
  }
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) web.Gesture();
  // Handled: no scrolling, no zoom, and no mouse events made up from the touch.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* userData) {
  WebGame& web = *Of(userData);
  const double x = static_cast<double>(e->clientX), y = static_cast<double>(e->clientY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    web.input().MouseDown(e->button, x, y, web.session());
    web.Gesture();
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    web.input().MouseUp(e->button, x, y, web.session());
  } else {
    web.input().MouseMove(x, y, web.session());
  }
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* userData) {
  WebGame& web = *Of(userData);
  web.input().Wheel(e->deltaX, e->deltaY, static_cast<int>(e->deltaMode), web.session());
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* userData) {
  WebGame& web = *Of(userData);
  if (e->repeat) return EM_FALSE;
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  const bool used = web.input().Key(e->key, down, web.session());
  if (down) web.Gesture();
  if (down && used && std::string_view(e->key) == "Escape") web.EscapeKey();
  // The browser keeps its own shortcuts; keys that would scroll the page are the game's.
  const std::string key = e->key;
  return used && (key == " " || key == "Enter" || key == "Escape") ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* userData) {
  Of(userData)->PageShown(!e->hidden);
  return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* userData) {
  Of(userData)->FocusChanged(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

const char* OnUnload(int, const void*, void* userData) {
  Of(userData)->Save();
  return nullptr;  // no question to the player
}

void OnAnimationFrame(void* userData) {
  Of(userData)->Frame();
}

WebGame* theGame = nullptr;

}  // namespace

bool WebGame::Start(const Options& options, std::string& error) {
  // The renderer draws in its own framebuffer and copies the picture into the canvas. The page made
  // the context with these attributes already, while the program loaded (app/web/page.pre.js).
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.antialias = EM_FALSE;
  attrs.depth = EM_FALSE;  // drawn in the renderer's own framebuffer, then copied
  attrs.alpha = EM_FALSE;
  attrs.stencil = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &attrs);
  if (gl <= 0 || emscripten_webgl_make_context_current(gl) != EMSCRIPTEN_RESULT_SUCCESS) {
    error = "This browser cannot draw the game (no WebGL 2).";
    return false;
  }

  engine::World::Current().SetPlatform(std::make_shared<WebPlatform>());
  content::SetLevelsFolder(kLevelsFolder);
  phone_ = MainPointerIsAFinger() != 0;
  RefreshSize();
  Display display;
  display.width = px_.width;
  display.height = px_.height;
  display.dpi = px_.dpi;
  display.platform = engine::RuntimePlatform::WEB;
  display.seed = static_cast<uint64_t>(emscripten_get_now() * 1000);
  display.dataFolder = session::Session::PlayerDataFolder();
  if (!game_.Start(options, display, error)) return false;
  if (!game_.renderer().textAvailable()) {
    error = "The game's font did not load. Reload the page to try again.";
    return false;
  }
  game_.renderer().SetMaxSamples(MaxSamplesFor(phone_));

  theGame = this;
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  // Moves and releases anywhere in the page: a drag may leave the canvas.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, OnWheel);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
  emscripten_set_beforeunload_callback(this, OnUnload);
  KeepBackForTheGame();

  last_ = emscripten_get_now();
  emscripten_set_main_loop_arg(OnAnimationFrame, this, 0, EM_FALSE);
  return true;
}

bool WebGame::RefreshSize() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  const double ratio = emscripten_get_device_pixel_ratio();
  if (w == cssW_ && h == cssH_ && ratio == pixelRatio_) return false;
  cssW_ = w;
  cssH_ = h;
  pixelRatio_ = ratio;
  const CanvasPixels px = CanvasPixelsFor(w, h, ratio);
  input_.SetSizes(w, h, px.width, px.height);
  if (px.width == px_.width && px.height == px_.height && px.dpi == px_.dpi) return false;
  px_ = px;
  emscripten_set_canvas_element_size(kCanvas, px_.width, px_.height);
  if (game_.started()) session().Resize(px_.width, px_.height, px_.dpi);
  return true;
}

void WebGame::Frame() {
  // Every frame: a rotated phone, a zoomed page or a window moved to another screen sends no
  // event that covers them all.
  const bool resized = RefreshSize();
  const double now = emscripten_get_now();
  const int steps = game_.Advance((now - last_) / 1000.0);
  last_ = now;
  input_.FrameStepped(steps, session());
  // A frame without a step would draw the same picture: the canvas keeps the last one.
  if (steps > 0 || resized || drawn_ == 0) {
    game_.Draw(px_.width, px_.height);
    if (++drawn_ == 1) EM_ASM(Module.onFirstFrame());
  }
  ++frames_;
  // The game's "to the background" (the back key with the menu open): the browser's back
  // leaves for the page before, saved; Escape on a keyboard keeps the page.
  if (session().TakeBackgroundRequest() && backFromBrowser_) {
    Save();
    LeavePage();
  }
}

void WebGame::Back() {
  backFromBrowser_ = true;
  session().Back();
}

void WebGame::EscapeKey() {
  backFromBrowser_ = false;
}

void WebGame::PageShown(bool shown) {
  // Hidden: saved and paused; time away is not played on return.
  session().SetPaused(!shown);
  if (shown) last_ = emscripten_get_now();
}

void WebGame::FocusChanged(bool focused) {
  session().FocusChanged(focused);
}

void WebGame::Save() {
  session().Save();
}

void WebGame::Gesture() {
  if (!game_.soundStarted()) game_.StartSound();
}

std::string WebGame::StateJson() {
  session::Session& s = session();
  s.MakeCurrent();
  const bool atRest = s.AtRest();
  nlohmann::json j = {
      {"level", s.levelName()},
      {"finished", s.Finished()},
      {"levelsFinished", s.levelsFinished()},
      {"atRest", atRest},
      {"moving", content::BoardInMotion(false)},
      {"board", atRest ? content::CheckBoard() : std::vector<std::string>{}},
      {"progress", engine::Prefs::file().GetInt(game::PrefsConfig::LEVEL_PROGRESS, 0)},
      {"saveOutcome", LoadOutcomeName(engine::Prefs::file().loadOutcome())},
      {"frames", frames_},
      {"drawn", drawn_},
      {"steps", engine::Time::frameCount()},
      {"paused", s.paused()},
      {"menu", game::UIScript::Get() && game::UIScript::Get()->IsMenuOpened()},
      {"sound", game_.soundStarted()},
      {"phone", phone_},
      {"canvas",
       {{"cssWidth", cssW_},
        {"cssHeight", cssH_},
        {"width", px_.width},
        {"height", px_.height},
        {"ratio", px_.ratio}}},
      {"samples", game_.renderer().samples()},
  };
  return j.dump();
}

std::string WebGame::MoveGestureJson(const std::string& moveText) {
  session::Move move;
  std::string error;
  engine::Vector2 from, to;
  if (!session::Move::Parse(moveText, move, error) ||
      !session().MoveGesture(move, from, to, &error))
    return nlohmann::json{{"error", error}}.dump();
  // Viewport points (origin bottom left) to the page's CSS pixels (origin top left).
  auto css = [&](engine::Vector2 v) {
    return nlohmann::json{{"x", v.x * cssW_}, {"y", (1 - v.y) * cssH_}};
  };
  return nlohmann::json{{"from", css(from)}, {"to", css(to)}}.dump();
}

}  // namespace app

// The page's way in (app/web/page.pre.js): the browser's back, and the test hook.
extern "C" {

EMSCRIPTEN_KEEPALIVE void tilefold_back() {
  if (app::theGame) app::theGame->Back();
}

EMSCRIPTEN_KEEPALIVE const char* tilefold_state() {
  static std::string answer;
  answer = app::theGame ? app::theGame->StateJson() : "null";
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tilefold_move_gesture(const char* moveText) {
  static std::string answer;
  answer = app::theGame ? app::theGame->MoveGestureJson(moveText ? moveText : "")
                        : R"({"error": "the game has not started"})";
  return answer.c_str();
}
}
