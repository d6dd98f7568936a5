// SDL events reach the session's input as one pointer in pixels from the bottom left.
#include <gtest/gtest.h>

#include "app/EventRouter.h"
#include "engine/Input.h"
#include "engine/Runtime.h"

namespace {

// Builds SDL events by hand, passes them to the router with a session, and reads the outcome from
// engine::Input or from the returned EventResult. Mouse and touch feed the same pointer, so the
// tests check which source owns it as well as where it lands. The router remembers state between
// events, such as the finger being followed, so the order of events within a test matters.
class EventRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A high-DPI window: 400x300 points, 800x600 pixels.
    router.SetSizes(400, 300, 800, 600);
  }

  // SDL keeps motion and button data in different members of the event union, so only the one
  // matching the type is filled. The button is ignored for motion; `which` names the source
  // device.
  void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.which = which;
    }
    router.Handle(e, game);
  }

  // SDL gives finger positions as fractions of the window from the top left, not as points like
  // the mouse.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    router.Handle(e, game);
  }

  app::EventResult Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return router.Handle(e, game);
  }

  session::Session game;
  app::EventRouter router;
};

TEST_F(EventRouterTest, MouseDrivesThePrimaryPointer) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  // Two pixels per point: 100 points become 200 pixels. Vertically, 50 points are 100 pixels from
  // the top, hence 500 from the bottom.
  EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 200);
  EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, 600 - 100);
  Mouse(SDL_MOUSEMOTION, 150, 75);
  EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 300);
  Mouse(SDL_MOUSEBUTTONUP, 150, 75);
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
  EXPECT_FALSE(engine::Input::GetMouseButton(0));
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
  EXPECT_TRUE(engine::Input::GetMouseButton(1));
  EXPECT_FALSE(engine::Input::GetMouseButton(0));
  // Mouse events SDL makes up from touches are not a second pointer.
  Mouse(SDL_MOUSEMOTION, 0, 0, 0, SDL_TOUCH_MOUSEID);
  // Still 10 points times 2 from the right-button press; had the touch-made motion counted, this
  // would be 0.
  EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 20);
}

TEST_F(EventRouterTest, OnlyTheFirstFingerCounts) {
  Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
  EXPECT_EQ(engine::Input::touchCount(), 1);
  // 0.25 of 800 pixels is 200. Below, 0.25 of 600 is 150 from the top, which is 450 from the
  // bottom.
  EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 200);
  EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, 450);
  // A second finger neither moves nor lifts the pointer.
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
  Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
  Finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 200);
  // Nor does the mouse while the finger is down.
  Mouse(SDL_MOUSEBUTTONUP, 1, 1);
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  // The first finger is still followed after the other events: 0.5 of 800 is 400.
  EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 400);
  Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  EXPECT_FALSE(engine::Input::GetMouseButton(0));
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
  // Lifted: the next finger takes over.
  engine::Input::EndFrame();
  // The same id was ignored earlier and is accepted now that finger 7 is up. The frame was ended
  // first, so the press seen next is this finger's own.
  Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
}

TEST_F(EventRouterTest, KeysAndWindowEvents) {
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::ESCAPE));
  Key(SDL_KEYUP, SDLK_ESCAPE);
  EXPECT_FALSE(engine::Input::GetKey(engine::Key::ESCAPE));
  EXPECT_TRUE(Key(SDL_KEYDOWN, SDLK_F11).toggleFullscreen);
  EXPECT_FALSE(Key(SDL_KEYDOWN, SDLK_F11, true).toggleFullscreen) << "a held key toggles once";
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(router.Handle(quit, game).quit);
  SDL_Event win{};
  win.type = SDL_WINDOWEVENT;
  win.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // The same event object is reused with a new subtype each time, and each result answers for that
  // one call.
  EXPECT_TRUE(router.Handle(win, game).resized);
  win.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_TRUE(router.Handle(win, game).focusLost);
  win.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  EXPECT_TRUE(router.Handle(win, game).focusGained);
}

}  // namespace
