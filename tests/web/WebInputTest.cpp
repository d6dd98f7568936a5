// The page's touches, mouse, wheel and keys reach the session as one pointer in drawable
// pixels from the bottom left, and the canvas's pixels follow its size and pixel ratio.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/web/WebCanvas.h"
#include "app/web/WebInput.h"
#include "engine/Input.h"
#include "session/Session.h"

namespace {

using engine::Input;

class WebInputTest : public ::testing::Test {
 protected:
  // A phone at twice the pixels: 400x300 CSS pixels, 800x600 drawn.
  void SetUp() override { input.SetSizes(400, 300, 800, 600); }

  void ExpectPointerAt(float x, float y) {
    EXPECT_FLOAT_EQ(Input::mousePosition().x, x);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, y);
  }
  // One frame of the page: the game steps, then the input hears of it.
  void Frame(int steps = 1) {
    game.Step(steps);
    input.FrameStepped(steps, game);
  }

  session::Session game;
  app::WebInput input;
};

TEST_F(WebInputTest, TheFirstFingerIsThePointerUntilItLifts) {
  input.TouchStart(7, 100, 50, game);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 1);
  ExpectPointerAt(200, 500);
  Frame();
  // A second finger, and the mouse a browser may still report, neither move nor lift it.
  input.TouchStart(8, 300, 250, game);
  input.TouchMove(8, 310, 260, game);
  input.MouseDown(0, 10, 10, game);
  input.MouseMove(20, 20, game);
  input.TouchEnd(8, 310, 260, game);
  EXPECT_TRUE(Input::GetMouseButton(0));
  ExpectPointerAt(200, 500);
  input.TouchMove(7, 150, 75, game);
  ExpectPointerAt(300, 450);
  input.TouchEnd(7, 160, 80, game);  // a cancelled touch ends the same way
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  ExpectPointerAt(320, 440);
  Frame();
  // Lifted: the next finger takes over.
  input.TouchStart(9, 0, 300, game);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ExpectPointerAt(0, 0);
}

TEST_F(WebInputTest, APressIsSeenWhereTheFingerCameDown) {
  // A flick faster than a frame: the game steps once with the press before it hears the move.
  input.TouchStart(1, 100, 100, game);
  input.TouchMove(1, 120, 100, game);
  input.TouchMove(1, 140, 100, game);
  ExpectPointerAt(200, 400);
  input.FrameStepped(0, game);  // a frame that took no step
  ExpectPointerAt(200, 400);
  Frame();
  ExpectPointerAt(280, 400);
  input.TouchMove(1, 160, 100, game);
  ExpectPointerAt(320, 400);
  // A tap within one frame is pressed and released on the same step.
  input.TouchEnd(1, 160, 100, game);
  Frame();
  input.TouchStart(2, 50, 50, game);
  input.TouchEnd(2, 50, 50, game);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(WebInputTest, MouseButtonsWheelAndKeys) {
  input.MouseMove(40, 30, game);  // hovering
  ExpectPointerAt(80, 540);
  input.MouseDown(0, 40, 30, game);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 0);
  Frame();
  input.MouseMove(400, 300, game);  // dragged out of the canvas's corner
  ExpectPointerAt(800, 0);
  input.MouseUp(0, 400, 300, game);
  EXPECT_FALSE(Input::GetMouseButton(0));
  input.MouseDown(2, 10, 10, game);
  EXPECT_TRUE(Input::GetMouseButton(1));
  input.MouseUp(2, 10, 10, game);
  EXPECT_FALSE(Input::GetMouseButton(1));

  struct Wheel {
    double dx, dy;
    int mode;
    float x, y;
  } wheels[] = {{0, 100, 0, 0, -1}, {0, -3, 1, 0, 1}, {50, 0, 0, 0.5f, 0}, {0, 1, 2, 0, -1}};
  for (const Wheel& w : wheels) {
    SCOPED_TRACE(w.dy);
    Frame();
    input.Wheel(w.dx, w.dy, w.mode, game);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().x, w.x);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, w.y);
  }

  struct Key {
    const char* name;
    bool used;
    engine::Key key;
  } keys[] = {{"Escape", true, engine::Key::ESCAPE}, {"GoBack", true, engine::Key::ESCAPE},
              {" ", true, engine::Key::SPACE},       {"Enter", true, engine::Key::RETURN},
              {"z", true, engine::Key::Z},           {"Z", true, engine::Key::Z},
              {"y", true, engine::Key::Y},           {"r", true, engine::Key::R},
              {"h", true, engine::Key::H},           {"m", true, engine::Key::M},
              {"Control", true, engine::Key::CTRL},  {"Meta", true, engine::Key::CTRL},
              {"Shift", true, engine::Key::SHIFT},   {"a", false, engine::Key::COUNT},
              {"F5", false, engine::Key::COUNT},     {"", false, engine::Key::COUNT}};
  for (const Key& k : keys) {
    SCOPED_TRACE(k.name);
    Frame();
    EXPECT_EQ(input.Key(k.name, true, game), k.used);
    if (!k.used) continue;
    EXPECT_TRUE(Input::GetKeyDown(k.key));
    EXPECT_TRUE(input.Key(k.name, false, game));
    EXPECT_FALSE(Input::GetKey(k.key));
  }
}

TEST(WebCanvasTest, ThePixelRatioIsCappedAndSizesStayDrawable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double cssW, cssH, ratio;
    int width, height;
    double usedRatio;
  } cases[] = {
      {390, 844, 1, 390, 844, 1},
      {390, 844, 2, 780, 1688, 2},
      {390, 844, 3, 780, 1688, 2},
      {412.5, 915.5, 2.625, 825, 1831, 2},
      {1280, 720, 1.25, 1600, 900, 1.25},
      {1000, 500, 0.25, 500, 250, 0.5},
      {390, 844, nan, 390, 844, 1},
      {390, 844, 0, 390, 844, 1},
      {0, 0, 2, 1, 1, 2},
      {nan, 100, 1, 1, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cssW << "x" << c.cssH << " at " << c.ratio);
    const app::CanvasPixels px = app::CanvasPixelsFor(c.cssW, c.cssH, c.ratio);
    EXPECT_EQ(px.width, c.width);
    EXPECT_EQ(px.height, c.height);
    EXPECT_DOUBLE_EQ(px.ratio, c.usedRatio);
    EXPECT_FLOAT_EQ(px.dpi, static_cast<float>(96 * c.usedRatio));
  }
  EXPECT_EQ(app::MaxSamplesFor(true), 2);
  EXPECT_EQ(app::MaxSamplesFor(false), 0);
}

}  // namespace
