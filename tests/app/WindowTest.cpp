// The windowed game on SDL's offscreen video driver: it opens, plays its frames, and saves
// both preference stores when it closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Options.h"
#include "app/Window.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "tests/app/GlRequired.h"

namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    folder = std::filesystem::path(::testing::TempDir()) / "tilefold_window_test";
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
  o.width = 320;
  o.height = 240;
  o.frames = 3;
  o.level = "no_such_level";
  EXPECT_NE(app::RunWindowed(o), 0);
}

}  // namespace
