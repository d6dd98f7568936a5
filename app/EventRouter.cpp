/*
 * Translates SDL events into calls on the session and returns, as flags, what the caller has to
 * act on itself. Mouse and finger share one pointer: while a finger drives it, mouse motion and
 * buttons are dropped. Pointer positions reach the game in drawable pixels, so SetSizes has to be
 * called before the first pointer event and again after a resize.
 */
#include "app/EventRouter.h"

#include "app/Window.h"
#include "engine/Input.h"

namespace app {

namespace {

// False for a key that has no mapping, and then out is left unset. Left and right modifiers fold
// into one key, and the GUI key counts as CTRL.
bool MapKey(SDL_Keycode k, engine::Key& out) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      out = engine::Key::ESCAPE;
      return true;
    case SDLK_SPACE:
      out = engine::Key::SPACE;
      return true;
    case SDLK_RETURN:
      out = engine::Key::RETURN;
      return true;
    case SDLK_F11:
      out = engine::Key::F11;
      return true;
    case SDLK_r:
      out = engine::Key::R;
      return true;
    case SDLK_m:
      out = engine::Key::M;
      return true;
    case SDLK_z:
      out = engine::Key::Z;
      return true;
    case SDLK_y:
      out = engine::Key::Y;
      return true;
    case SDLK_h:
      out = engine::Key::H;
      return true;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LGUI:
    case SDLK_RGUI:
      out = engine::Key::CTRL;
      return true;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      out = engine::Key::SHIFT;
      return true;
    default:
      return false;
  }
}

}  // namespace

void EventRouter::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
  winW_ = windowW;
  winH_ = windowH;
  drawW_ = drawableW;
  drawH_ = drawableH;
}

engine::Vector2 EventRouter::Pixels(float x, float y) const {
  return PointToPixels(x, y, winW_, winH_, drawW_, drawH_);
}

EventResult EventRouter::Handle(const SDL_Event& e, session::Session& game) {
  EventResult r;
  switch (e.type) {
    case SDL_QUIT:
      r.quit = true;
      break;
    case SDL_WINDOWEVENT:
      // One resize by the user can bring both events, so the caller may see resized twice.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED)
        r.resized = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) r.focusLost = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) r.focusGained = true;
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) r.hidden = true;
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) r.shown = true;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) r.quit = true;
      break;
    case SDL_MOUSEMOTION:
      // Mice only: fingers arrive as touches.
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
      {
        const engine::Vector2 p =
            Pixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        game.PointerMove(p.x, p.y);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
      int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                   : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                         : -1;
      // Only left and right have calls in the session; the middle and extra buttons stop here.
      if (button < 0) break;
      const engine::Vector2 p =
          Pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (button == 0)
        down ? game.PointerDown(p.x, p.y) : game.PointerUp(p.x, p.y);
      else
        down ? game.SecondaryDown(p.x, p.y) : game.SecondaryUp(p.x, p.y);
      break;
    }
    case SDL_MOUSEWHEEL:
      game.Scroll(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // One pointer: the first finger down drives it until it lifts; others are ignored.
      if (e.type == SDL_FINGERDOWN && !fingerDown_) {
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
      } else if (!fingerDown_ || e.tfinger.fingerId != finger_ || e.type == SDL_FINGERDOWN) {
        // Covers a second finger, and one that stayed down after the driving finger lifted: it has
        // to lift and touch again to take over.
        break;
      }
      // SDL gives finger positions as 0 to 1 from the top left, while the game's y grows upwards:
      // on a drawable 800 high, 0.25 gives 0.75 * 800 = 600.
      const float x = e.tfinger.x * static_cast<float>(drawW_);
      const float y = (1.0f - e.tfinger.y) * static_cast<float>(drawH_);
      if (e.type == SDL_FINGERDOWN) {
        game.PointerDown(x, y, true);
      } else if (e.type == SDL_FINGERUP) {
        game.PointerUp(x, y, true);
        fingerDown_ = false;
      } else {
        game.PointerMove(x, y, true);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key counts once: the system's repeats are dropped.
      if (e.key.repeat) break;
      // F11 sets the flag and still goes on to the game as a key.
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) r.toggleFullscreen = true;
      engine::Key key;
      if (!MapKey(e.key.keysym.sym, key)) break;
      if (e.type == SDL_KEYDOWN)
        game.KeyDown(key);
      else
        game.KeyUp(key);
      break;
    }
    default:
      break;
  }
  return r;
}

}  // namespace app
