/*
 * Turns page events into session calls through one pointer, with finger_ and mouseDown_ deciding
 * who holds it. A press reaches the session at once and sets pressUnstepped_; moves after it are
 * held until FrameStepped reports a step. A release goes out immediately at its own position.
 * SetSizes has to come before the events, because positions scale by its sizes.
 */
#include "app/web/WebInput.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/Input.h"
#include "session/Session.h"

namespace app {

namespace {

// Pixels a browser scrolls for one wheel notch; lines per notch.
constexpr double kPixelsPerNotch = 100;
constexpr double kLinesPerNotch = 3;

std::optional<engine::Key> KeyNamed(std::string_view name) {
  using engine::Key;
  if (name == "Escape" || name == "GoBack" || name == "BrowserBack") return Key::ESCAPE;
  if (name == " ") return Key::SPACE;
  if (name == "Enter") return Key::RETURN;
  if (name == "Control" || name == "Meta") return Key::CTRL;
  if (name == "Shift") return Key::SHIFT;
  // Also turns away a non-ASCII character, which takes several bytes in UTF-8. Letters match in
  // either case, so Shift and Caps Lock don't matter.
  if (name.size() != 1) return std::nullopt;
  switch (std::tolower(static_cast<unsigned char>(name[0]))) {
    case 'r':
      return Key::R;
    case 'm':
      return Key::M;
    case 'z':
      return Key::Z;
    case 'y':
      return Key::Y;
    case 'h':
      return Key::H;
    default:
      return std::nullopt;
  }
}

}  // namespace

void WebInput::SetSizes(double cssWidth, double cssHeight, int drawableWidth, int drawableHeight) {
  // At least 1, so that Pixels doesn't divide by zero when the canvas has no size.
  cssW_ = std::max(cssWidth, 1.0);
  cssH_ = std::max(cssHeight, 1.0);
  drawW_ = std::max(drawableWidth, 1);
  drawH_ = std::max(drawableHeight, 1);
}

engine::Vector2 WebInput::Pixels(double x, double y) const {
  const double px = x * drawW_ / cssW_;
  // On a 400 x 300 canvas drawn at 800 x 600, y = 50 becomes 600 - 50 * 600 / 300 = 500.
  const double py = drawH_ - y * drawH_ / cssH_;
  return {static_cast<float>(px), static_cast<float>(py)};
}

void WebInput::Move(engine::Vector2 at, bool touch, session::Session& game) {
  if (pressUnstepped_) {
    // Overwrites an earlier held move: only the latest position is sent.
    held_ = at;
    heldTouch_ = touch;
    return;
  }
  game.PointerMove(at.x, at.y, touch);
}

void WebInput::TouchStart(long id, double x, double y, session::Session& game) {
  if (finger_ || mouseDown_) return;
  finger_ = id;
  const engine::Vector2 p = Pixels(x, y);
  game.PointerDown(p.x, p.y, true);
  pressUnstepped_ = true;
  held_.reset();
}

void WebInput::TouchMove(long id, double x, double y, session::Session& game) {
  // An empty finger_ equals no id, so events of ignored fingers stop here.
  if (finger_ != id) return;
  Move(Pixels(x, y), true, game);
}

void WebInput::TouchEnd(long id, double x, double y, session::Session& game) {
  if (finger_ != id) return;
  finger_.reset();
  // Left in place, the held move would reach the game after the release.
  held_.reset();
  const engine::Vector2 p = Pixels(x, y);
  game.PointerUp(p.x, p.y, true);
}

void WebInput::MouseDown(int button, double x, double y, session::Session& game) {
  if (finger_) return;
  const engine::Vector2 p = Pixels(x, y);
  if (button == 0 && !mouseDown_) {
    mouseDown_ = true;
    game.PointerDown(p.x, p.y);
    pressUnstepped_ = true;
    held_.reset();
  } else if (button == 2) {
    game.SecondaryDown(p.x, p.y);
  }
}

void WebInput::MouseMove(double x, double y, session::Session& game) {
  if (finger_) return;
  Move(Pixels(x, y), false, game);
}

void WebInput::MouseUp(int button, double x, double y, session::Session& game) {
  if (finger_) return;
  const engine::Vector2 p = Pixels(x, y);
  if (button == 0 && mouseDown_) {
    mouseDown_ = false;
    held_.reset();
    game.PointerUp(p.x, p.y);
  } else if (button == 2) {
    game.SecondaryUp(p.x, p.y);
  }
}

void WebInput::Wheel(double dx, double dy, int deltaMode, session::Session& game) {
  // Other modes count as whole notches. In pixels, dy = 200 gives 200 / 100 = 2, sent as -2.
  const double perNotch = deltaMode == 0 ? kPixelsPerNotch : deltaMode == 1 ? kLinesPerNotch : 1;
  // The DOM's y grows towards the player, the game's away; both take right as positive x.
  game.Scroll(static_cast<float>(dx / perNotch), static_cast<float>(-dy / perNotch));
}

bool WebInput::Key(std::string_view name, bool down, session::Session& game) {
  const std::optional<engine::Key> key = KeyNamed(name);
  if (!key) return false;
  down ? game.KeyDown(*key) : game.KeyUp(*key);
  return true;
}

void WebInput::FrameStepped(int steps, session::Session& game) {
  // Without a step the game hasn't processed the press yet, so the held move keeps waiting.
  if (steps <= 0) return;
  pressUnstepped_ = false;
  if (held_) game.PointerMove(held_->x, held_->y, heldTouch_);
  held_.reset();
}

}  // namespace app
