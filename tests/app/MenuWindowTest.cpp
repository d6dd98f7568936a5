// The game as a player starts it, drawn offscreen: from the logo through the splash and the
// boot to the first level; Escape opens the menu, whose level-select screen and level number
// show on the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FrontEnd.h"
#include "app/GlContext.h"
#include "app/Options.h"
#include "app/Renderer.h"
#include "engine/Renderers.h"
#include "engine/Runtime.h"
#include "game/core/GameManagerScript.h"
#include "game/flow/LevelNumberScript.h"
#include "game/flow/LevelSelectIcon.h"
#include "game/flow/MenuButton.h"
#include "game/flow/UIScript.h"
#include "tests/app/GlRequired.h"

namespace {

struct Shot {
  int width, height;
  std::vector<uint8_t> rgba;
  struct Rect {
    float x, y, w, h;
    bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  };
  // The share of pixels in the rectangle whose colour is near `c`, leaving out those inside
  // any of `outside`.
  float ShareNear(float x, float y, float w, float h, engine::Color c,
                  const std::vector<Rect>& outside = {}) const {
    int near = 0, all = 0;
    for (int py = static_cast<int>(y); py < static_cast<int>(y + h); ++py)
      for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px) {
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        bool covered = false;
        for (const Rect& r : outside) covered = covered || r.Holds(px, py);
        if (covered) continue;
        const uint8_t* p = &rgba[static_cast<size_t>((py * width + px) * 4)];
        const float d = std::abs(p[0] / 255.0f - c.r) + std::abs(p[1] / 255.0f - c.g) +
                        std::abs(p[2] / 255.0f - c.b);
        near += d < 0.3f;
        ++all;
      }
    return all ? static_cast<float>(near) / static_cast<float>(all) : 0;
  }
  float ShareNear(const engine::UIElement& e, engine::Color c) const {
    float x, y, w, h;
    e.ScreenRect(x, y, w, h);
    return ShareNear(x, y, w, h, c);
  }
};

struct ScreenSize {
  int width, height;
};

// A phone held upright and a desktop window.
class MenuWindowTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    if (!context_.Create()) TILEFOLD_NO_GL() << "no OpenGL ES 3 context: " << context_.error();
    // One folder per size: ctest runs the sizes side by side.
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("tilefold_menu_window_test_" + std::to_string(GetParam().width));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override {
    game_.Close();
    std::filesystem::remove_all(folder_);
  }

  Shot Draw(int width, int height) {
    EXPECT_TRUE(target_.Resize(width, height));
    game_.Draw(width, height, target_.fbo());
    Shot shot{width, height, game_.renderer().ReadPixels(width, height, target_.fbo())};
    if (const char* dir = std::getenv("TILEFOLD_TEST_SHOTS"))
      app::WritePng(std::string(dir) + "/menu_" + std::to_string(width) + "x" +
                        std::to_string(height) + "_" + std::to_string(shots_++) + ".png",
                    width, height, shot.rgba);
    return shot;
  }

  app::OffscreenContext context_;
  app::OffscreenTarget target_;
  app::FrontEnd game_;
  std::filesystem::path folder_;
  int shots_ = 0;
};

TEST_P(MenuWindowTest, FromTheLogoToALevelWhoseMenuEscapeOpens) {
  const int kW = GetParam().width, kH = GetParam().height;
  app::Options options;  // no level: the game from its logo
  options.dataDir = folder_.string();
  app::Display display;
  display.width = kW;
  display.height = kH;
  std::string error;
  ASSERT_TRUE(game_.Start(options, display, error)) << error;
  session::Session& s = game_.session();
  EXPECT_EQ(s.levelName(), "logo_scene_tuvak");
  ASSERT_TRUE(s.WaitUntilPlayable());
  EXPECT_EQ(s.levelName(), "1x") << "a first start plays the first level";

  game::UIScript* ui = game::UIScript::Get();
  ASSERT_NE(ui, nullptr);
  s.Step(30);  // the menu button has faded in
  const Shot closed = Draw(kW, kH);
  const engine::Image* menuIcon = ui->menuButton->image.get();
  ASSERT_NE(menuIcon, nullptr);
  EXPECT_GT(closed.ShareNear(*menuIcon, engine::Color::white()), 0.02f) << "the menu button's bars";

  s.KeyDown(engine::Key::ESCAPE);
  s.Step();
  s.KeyUp(engine::Key::ESCAPE);
  s.Step(40);  // the buttons fade in and the level-select screen slides down
  ASSERT_TRUE(ui->IsMenuOpened());
  const Shot open = Draw(kW, kH);

  // The level number, white on the screen's dark band.
  const engine::Text* number = game::LevelNumberScript::Get()->text.get();
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text, "LEVEL: 1");
  if (game_.renderer().textAvailable()) {
    EXPECT_GT(open.ShareNear(*number, engine::Color::white()), 0.01f) << "the level number shows";
  }
  // The first level's icon is open (bright), the second locked (dark).
  std::vector<game::LevelSelectIcon*> icons =
      engine::GameObject::FindObjectsOfType<game::LevelSelectIcon>();
  ASSERT_GE(icons.size(), 2u);
  EXPECT_EQ(icons[0]->state(), game::LevelSelectIcon::State::OPEN);
  EXPECT_EQ(icons[1]->state(), game::LevelSelectIcon::State::LOCKED);
  EXPECT_GT(open.ShareNear(*icons[0]->tile, engine::Color(0.95f, 0.76f, 0.31f, 1)), 0.5f);
  // The board is behind the screen: the middle is the screen's own colour, between the icons
  // (a long play order fills it with rows of them).
  std::vector<Shot::Rect> iconRects;
  for (const game::LevelSelectIcon* icon : icons) {
    Shot::Rect r{};
    icon->tile->ScreenRect(r.x, r.y, r.w, r.h);
    iconRects.push_back(r);
  }
  EXPECT_GT(
      open.ShareNear(0, kH * 0.3f, kW, kH * 0.1f, engine::Color(0.07f, 0.08f, 0.13f, 1), iconRects),
      0.9f);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndDesktop, MenuWindowTest,
                         ::testing::Values(ScreenSize{720, 1280}, ScreenSize{1280, 720}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
