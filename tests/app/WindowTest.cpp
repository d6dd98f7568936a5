// The windowed game on SDL's offscreen video driver: it opens, plays its frames, saves both
// preference stores when it closes, and draws and points at its real size.
#include <EGL/egl.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Options.h"
#include "app/Window.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "tests/app/GlRequired.h"

namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    // A folder of this process and case: ctest runs the cases side by side, and runs
    // PlaysItsFramesAndSavesOnClose a second time at once without GL (a folder they shared
    // was removed under the other's feet).
    folder = std::filesystem::path(::testing::TempDir()) /
             ("tilefold_window_test_" + std::to_string(static_cast<long>(::getpid())) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Prefs::SetUserDataFolder(folder);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
  }
  void TearDown() override {
    engine::Prefs::SetUserDataFolder({});
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TEST_F(WindowTest, PlaysItsFramesAndSavesOnClose) {
  app::Options o;
  o.dataDir = folder.string();  // never the player's saves
  o.width = 320;
  o.height = 240;
  o.frames = 3;
  o.level = "1x";
  int rc = app::RunWindowed(o);
  if (rc != 0 && !std::filesystem::exists(folder / "settings.json"))
    TILEFOLD_NO_GL() << "no window on SDL's offscreen driver here (EGL missing?)";
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "saveData.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder / "settings.json"));
}

TEST_F(WindowTest, AnUnknownLevelEndsWithAnError) {
  app::Options o;
  o.dataDir = folder.string();  // never the player's saves
  o.width = 320;
  o.height = 240;
  o.frames = 3;
  o.level = "no_such_level";
  EXPECT_NE(app::RunWindowed(o), 0);
}

// The size of the surface the window's context draws to, as EGL knows it.
void RealSurfaceSize(int& w, int& h) {
  EGLint ew = 0, eh = 0;
  eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_WIDTH, &ew);
  eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_HEIGHT, &eh);
  w = ew;
  h = eh;
}

// F11 asks for fullscreen. The offscreen driver, like an X server without a window manager,
// never resizes the surface, while SDL reports the display's size: the game must keep
// drawing and mapping the pointer at the surface's real size.
TEST_F(WindowTest, AfterFullscreenTheGameDrawsAndPointsAtTheRealSize) {
  app::Options o;
  o.dataDir = folder.string();  // never the player's saves
  o.width = 320;
  o.height = 240;
  o.level = "2x";
  app::Window window;
  std::string error;
  if (!window.Open(o, error)) TILEFOLD_NO_GL() << "no window on SDL's offscreen driver: " << error;
  ASSERT_TRUE(window.Frame());

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(window.Frame());
  EXPECT_TRUE(window.fullscreen());

  int realW = 0, realH = 0;
  RealSurfaceSize(realW, realH);
  ASSERT_GT(realW, 0);
  EXPECT_EQ(window.sizes().drawableW, realW);
  EXPECT_EQ(window.sizes().drawableH, realH);
  EXPECT_EQ(engine::Screen::width(), realW);
  EXPECT_EQ(engine::Screen::height(), realH);

  // A click a quarter into the window lands a quarter into the picture.
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = window.sizes().windowW / 4;
  press.button.y = window.sizes().windowH / 4;
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  ASSERT_TRUE(window.Frame());
  EXPECT_NEAR(engine::Input::mousePosition().x, realW / 4.0f, 1.0f);
  EXPECT_NEAR(engine::Input::mousePosition().y, realH * 3 / 4.0f, 1.0f);

  // F11 again: a window again, still at its real size.
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(window.Frame());
  EXPECT_FALSE(window.fullscreen());
  RealSurfaceSize(realW, realH);
  EXPECT_EQ(engine::Screen::width(), realW);
  EXPECT_EQ(engine::Screen::height(), realH);
  window.Close();
}

}  // namespace
