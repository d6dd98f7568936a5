// The page's touches, mouse and keys as the session's input. The mouse and the first finger
// down drive the one pointer: further fingers are ignored until it lifts, a cancelled touch
// lifts it where it was, and while a finger is down the mouse is not heard. The right button
// is the secondary pointer, the wheel scrolls, Escape and the browser's back are the back
// key. Positions come in CSS pixels from the canvas's top left and go to the session in
// drawable pixels from the bottom left.
//
//   app::WebInput input;
//   input.SetSizes(cssW, cssH, drawableW, drawableH);
//   input.TouchStart(id, x, y, session);      // from the page's events
//   const int steps = frontEnd.Frame(dt, drawableW, drawableH);
//   input.FrameStepped(steps, session);       // after every frame
#pragma once

#include <optional>
#include <string_view>

#include "engine/Math.h"

namespace session {
class Session;
}

namespace app {

class WebInput {
 public:
  void SetSizes(double cssWidth, double cssHeight, int drawableWidth, int drawableHeight);

  // One changed touch point of a touch event.
  void TouchStart(long id, double x, double y, session::Session& game);
  void TouchMove(long id, double x, double y, session::Session& game);
  void TouchEnd(long id, double x, double y, session::Session& game);  // and touchcancel

  // Buttons as the DOM numbers them: 0 the main one, 2 the secondary one.
  void MouseDown(int button, double x, double y, session::Session& game);
  void MouseMove(double x, double y, session::Session& game);
  void MouseUp(int button, double x, double y, session::Session& game);
  // A wheel event's deltas in the DOM's units (`deltaMode` 0 pixels, 1 lines, 2 pages);
  // the game hears notches, up (away from the player) and right positive.
  void Wheel(double dx, double dy, int deltaMode, session::Session& game);

  // A key by its DOM name (KeyboardEvent.key); false for keys the game does not use.
  bool Key(std::string_view name, bool down, session::Session& game);

  // After each frame with the steps it took. A press is seen where the finger came down: the
  // moves that arrive before the game has stepped once with the press wait for it.
  void FrameStepped(int steps, session::Session& game);

  bool fingerDown() const { return finger_.has_value(); }

 private:
  engine::Vector2 Pixels(double x, double y) const;
  void Move(engine::Vector2 at, bool touch, session::Session& game);

  double cssW_ = 1, cssH_ = 1;
  int drawW_ = 1, drawH_ = 1;
  std::optional<long> finger_;  // the finger driving the pointer
  bool mouseDown_ = false;
  bool pressUnstepped_ = false;          // pressed since the last step
  std::optional<engine::Vector2> held_;  // a move waiting for that step
  bool heldTouch_ = false;
};

}  // namespace app
