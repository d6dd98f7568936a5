// Turns SDL events into the session's input: mouse and the first finger drive the one primary
// pointer (pixels, origin bottom left), the right button is the secondary one, Escape (and
// the phone's back key) is the back key.
#pragma once

#include <SDL.h>

#include "engine/Math.h"
#include "session/Session.h"

namespace app {

struct EventResult {
  bool quit = false;
  bool resized = false;
  bool focusLost = false, focusGained = false;
  bool hidden = false, shown = false;  // minimised and back
  bool toggleFullscreen = false;
};

class EventRouter {
 public:
  void SetSizes(int windowW, int windowH, int drawableW, int drawableH);
  EventResult Handle(const SDL_Event& e, session::Session& game);

 private:
  engine::Vector2 Pixels(float x, float y) const;
  int winW_ = 1, winH_ = 1, drawW_ = 1, drawH_ = 1;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
};

}  // namespace app
