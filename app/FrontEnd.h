// What every front end does, whatever its window and its events: it starts the game on a
// session and, once a frame, steps it for the real time that passed and draws it. The desktop
// window and the offscreen screenshot call it; a browser calls the same Frame from its
// animation frame.
//
//   app::FrontEnd game;                          // with a current OpenGL ES 3 context
//   if (!game.Start(options, {width, height}, error)) return fail(error);
//   game.session().PointerDown(x, y);            // the front end's events, in pixels
//   game.Frame(secondsSinceLastFrame, width, height);
//   game.Close();                                // the game quits: it saves
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Renderer.h"
#include "engine/Time.h"
#include "session/Session.h"

namespace app {

class OpenAlAudio;

struct Display {
  int width = 1280, height = 720;  // the drawable, in pixels
  float dpi = 96;
  engine::RuntimePlatform platform = engine::RuntimePlatform::HEADLESS;
  // Used when the options name no seed and no data folder.
  uint64_t seed = 1;
  std::filesystem::path dataFolder;  // empty: a scratch folder
  // The device's sound and the music beds.
  bool sound = false;
};

class FrontEnd {
 public:
  FrontEnd();
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Makes the session, opens the options' level and plays their moves, starts the renderer
  // (a GL context must be current) and tells the player when their progress came from the
  // backup or was lost. False and `error` on failure.
  bool Start(const Options& options, const Display& display, std::string& error);
  bool started() const { return static_cast<bool>(session_); }
  // The device's sound and the music beds, when the display did not ask for them at start (a
  // browser opens its sound only once the player has touched the page). Once.
  void StartSound();
  bool soundStarted() const { return sound_; }

  // One frame: the game's steps for `realSeconds`, the music once the level has begun, the
  // picture drawn at `width` x `height` into `framebuffer` (0: the window). Returns the steps.
  int Frame(double realSeconds, int width, int height, unsigned framebuffer = 0);
  // The same without the drawing (a browser's canvas keeps its last picture when a frame
  // took no step), and only the drawing.
  int Advance(double realSeconds);
  void Draw(int width, int height, unsigned framebuffer = 0);
  // Tells the game it quits (it saves) and lets the sound device go.
  void Close();

  session::Session& session() { return *session_; }
  Renderer& renderer() { return *renderer_; }

 private:
  void ShowFrameCounter();
  std::unique_ptr<session::Session> session_;
  std::unique_ptr<Renderer> renderer_;
  std::shared_ptr<OpenAlAudio> audio_;
  bool sound_ = false;
  bool musicStarted_ = false;
};

}  // namespace app
