/*
 * Drives the static pointer, key, scroll and touch state through its setters and checks what the
 * getters report before and after a frame ends. Down and up edges and the scroll sum last until
 * Input::EndFrame or Runtime::Step, while a held button or key stays held across frames. The state
 * is static, so the fixture resets the runtime before each test.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Runtime.h"

namespace {

using engine::Input;
using engine::Key;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Reset(); }
};

TEST_F(InputTest, PressHoldReleaseAcrossFrames) {
  Input::SetPointerPosition({120, 40});
  Input::PressPointer();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::mousePosition(), (engine::Vector2{120, 40}));
  Input::EndFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::ReleasePointer();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Input::EndFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, PressAndReleaseBeforeOneFrameBothShowInIt) {
  Input::PressPointer(1);
  Input::ReleasePointer(1);
  // Both edges must be recorded when the calls come in. A reading of the held state alone would
  // lose a click that starts and ends within one frame, since the button is already up here.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  engine::Runtime::Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, ScrollAndKeysLastOneFrame) {
  Input::AddScroll({0, 1});
  Input::AddScroll({0, 2});
  Input::PressKey(Key::ESCAPE);
  // Scrolls within one frame add up: 1 + 2 = 3.
  EXPECT_EQ(Input::mouseScrollDelta(), (engine::Vector2{0, 3}));
  EXPECT_TRUE(Input::GetKeyDown(Key::ESCAPE));
  EXPECT_FALSE(Input::GetKeyDown(Key::SPACE));
  Input::EndFrame();
  EXPECT_EQ(Input::mouseScrollDelta(), (engine::Vector2{0, 0}));
  EXPECT_FALSE(Input::GetKeyDown(Key::ESCAPE));
  EXPECT_TRUE(Input::GetKey(Key::ESCAPE));
  EXPECT_FALSE(Input::GetKeyDown(Key::COUNT));  // out of range reads as up
  EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, TouchCountFollowsAHeldFinger) {
  Input::PressPointer();
  EXPECT_EQ(Input::touchCount(), 0);  // a mouse
  Input::SetTouch(true);
  EXPECT_EQ(Input::touchCount(), 1);
  Input::ReleasePointer();
  // The touch flag is still set, so the count drops because no finger is held.
  EXPECT_EQ(Input::touchCount(), 0);
  Input::SetMultiTouchEnabled(false);
  EXPECT_FALSE(Input::multiTouchEnabled());
  engine::Runtime::Reset();
  EXPECT_TRUE(Input::multiTouchEnabled());
  EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
