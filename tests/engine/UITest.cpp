/*
 * Feeds pointer presses and releases to a centred button and checks its click count, along with
 * the screen rectangle computed for an image. The fixture builds the button anew on a 1920 by 1080
 * screen, and Click plays a press and a release in two separate frames. The tests vary position,
 * usability and stacking order.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Renderers.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace engine {
namespace {

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    Runtime::Reset();
    Screen::SetSize(1920, 1080);
    GameObject* g = GameObject::Create("button");
    image = g->AddComponent<Image>();
    image->anchor = {0.5f, 0.5f};
    image->size = {200, 100};
    button = g->AddComponent<Button>();
    button->onClick = [this] { ++clicks; };
  }
  // The click handler captures the fixture, so the button is ended while the fixture still exists.
  void TearDown() override { Runtime::Reset(); }

  void Click(Vector2 press, Vector2 release) {
    Input::SetPointerPosition(press);
    Input::PressPointer();
    // The press needs a frame of its own to be handled before the pointer moves and lets go.
    Runtime::Step();
    Input::SetPointerPosition(release);
    Input::ReleasePointer();
    Runtime::Step();
  }

  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(UITest, ScreenRectScalesWithTheScreenHeight) {
  float x, y, w, h;
  image->ScreenRect(x, y, w, h);
  EXPECT_FLOAT_EQ(x, 860);
  EXPECT_FLOAT_EQ(y, 490);
  EXPECT_FLOAT_EQ(w, 200);
  EXPECT_FLOAT_EQ(h, 100);
  // Only the height counts: 540 is half of 1080, so sizes and offsets are halved whatever the
  // width. The offset of 20 becomes 10, and y is 540 - 20 - 50 = 470.
  Screen::SetSize(1280, 540);
  image->anchor = {0, 1};
  image->pivot = {0, 1};
  image->offset = {20, -40};
  image->ScreenRect(x, y, w, h);
  EXPECT_FLOAT_EQ(w, 100);
  EXPECT_FLOAT_EQ(h, 50);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FLOAT_EQ(y, 540 - 20 - 50);
}

TEST_F(UITest, PressAndReleaseOverTheButtonClick) {
  Click({960, 540}, {1000, 560});
  EXPECT_EQ(clicks, 1);
  // The pointer still rests at the release point, inside the button's 860 to 1060 by 490 to 590.
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

TEST_F(UITest, NoClickWhenPressOrReleaseIsElsewhereOrTheButtonIsUnusable) {
  struct Case {
    const char* what;
    Vector2 press, release;
    bool interactable, active;
  } cases[] = {
      {"released outside", {960, 540}, {100, 100}, true, true},
      {"pressed outside", {100, 100}, {960, 540}, true, true},
      {"not interactable", {960, 540}, {960, 540}, false, true},
      {"inactive", {960, 540}, {960, 540}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    button->interactable = c.interactable;
    button->gameObject().SetActive(c.active);
    Click(c.press, c.release);
    EXPECT_EQ(clicks, 0);
  }
  // Made usable again, so that the pointer's position alone explains the last result.
  button->interactable = true;
  button->gameObject().SetActive(true);
  Input::SetPointerPosition({10, 10});
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(UITest, AnImageOnTopTakesThePointer) {
  Image* cover = GameObject::Create("cover")->AddComponent<Image>();
  cover->size = {400, 400};
  cover->sortingOrder = 5;
  Click({960, 540}, {960, 540});
  EXPECT_EQ(clicks, 0);
  // An image that is no raycast target stays in front but lets the pointer through to the button.
  cover->raycastTarget = false;
  Click({960, 540}, {960, 540});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
