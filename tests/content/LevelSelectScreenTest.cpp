// The level-select screen of the root scene with more levels than fit: the list scrolls by
// dragging (a finger or the mouse) and with the wheel, within its ends, and a drag that starts
// on an icon scrolls instead of opening that level; icons read by shape and the level in play
// is framed and brought into view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/FlowScenes.h"
#include "engine/Input.h"
#include "engine/LevelSelect.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/flow/LevelSelectIcon.h"
#include "game/flow/LevelSelectScreen.h"
#include "game/flow/LoadLevelInitScript.h"

namespace {

class LevelSelectScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    content::RegisterAll();
    engine::Screen::SetSize(720, 1280);
    // The logo, the boot scene, sixty levels and the root scene.
    std::vector<std::string> names{"logo", "boot"};
    for (int i = 1; i <= 60; ++i) names.push_back("L" + std::to_string(i));
    names.push_back("root");
    engine::LevelSelect::SetLevels(names);
    engine::LevelSelect::SetLocked("L1", false);
    content::BuildRootScene(*engine::SceneManager::CreateScene("root"));
    engine::Runtime::StepSeconds(0.6f);  // the glue has hidden the screen
    glue = game::LoadLevelInitScript::Get();
    ASSERT_NE(glue, nullptr);
    glue->ShowMenu();
    engine::Runtime::StepSeconds(0.5f);
    screen = engine::GameObject::FindObjectOfType<game::LevelSelectScreen>();
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override { engine::Runtime::Reset(); }

  engine::Vector2 Centre(const game::LevelSelectIcon& icon) const {
    float x, y, w, h;
    icon.tile->ScreenRect(x, y, w, h);
    return {x + w / 2, y + h / 2};
  }
  void Drag(engine::Vector2 from, engine::Vector2 to) {
    engine::Input::SetPointerPosition(from);
    engine::Input::PressPointer();
    engine::Runtime::Step();
    for (int i = 1; i <= 10; ++i) {
      engine::Input::SetPointerPosition(from + (to - from) * (static_cast<float>(i) / 10));
      engine::Runtime::Step();
    }
    engine::Input::ReleasePointer();
    engine::Runtime::Step();
  }

  game::LoadLevelInitScript* glue = nullptr;
  game::LevelSelectScreen* screen = nullptr;
};

TEST_F(LevelSelectScreenTest, TheListScrollsWithinItsEndsAndADragOpensNoLevel) {
  EXPECT_EQ(screen->icons.size(), 60u);
  EXPECT_EQ(screen->columns(), 5) << "five to a row on an upright phone";
  ASSERT_GT(screen->maxScroll(), 0.0f);
  EXPECT_EQ(screen->scroll, 0.0f);
  game::LevelSelectIcon& first = *screen->icons[0];
  ASSERT_EQ(first.state(), game::LevelSelectIcon::State::OPEN);

  // A drag up from the first icon: the list follows the finger, the level does not open.
  const engine::Vector2 start = Centre(first);
  Drag(start, start + engine::Vector2{0, 300});
  EXPECT_NEAR(screen->scroll, 300 / engine::UIElement::Scale(), 1);
  EXPECT_NEAR(Centre(first).y, start.y + 300, 1);
  EXPECT_FALSE(glue->clickHandled);

  // The wheel, and both ends.
  const float before = screen->scroll;
  engine::Input::SetPointerPosition(start);
  engine::Input::AddScroll({0, -1});
  engine::Runtime::Step();
  EXPECT_NEAR(screen->scroll, before + game::LevelSelectScreen::kWheelStep, 1e-3f);
  const engine::Vector2 middle{360, 640};
  Drag(middle, middle + engine::Vector2{0, 5000});
  EXPECT_EQ(screen->scroll, screen->maxScroll());
  Drag(middle, middle + engine::Vector2{0, -9000});
  EXPECT_EQ(screen->scroll, 0.0f);

  // A press and release on the spot opens it.
  engine::Input::SetPointerPosition(Centre(first));
  engine::Input::PressPointer();
  engine::Runtime::Step();
  engine::Input::ReleasePointer();
  engine::Runtime::Step();
  EXPECT_TRUE(glue->clickHandled);
}

TEST_F(LevelSelectScreenTest, TheGridFollowsTheScreensShape) {
  struct Case {
    int width, height;
    int columns;
  } cases[] = {{720, 1280, 5}, {1280, 720, 9}, {1920, 1080, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Screen::SetSize(c.width, c.height);
    engine::Runtime::Step();
    EXPECT_EQ(screen->columns(), c.columns);
    // Every icon lies within the screen's width.
    for (const auto& icon : screen->icons) {
      float x, y, w, h;
      icon->tile->ScreenRect(x, y, w, h);
      EXPECT_GE(x, 0);
      EXPECT_LE(x + w, static_cast<float>(c.width));
    }
  }
}

TEST_F(LevelSelectScreenTest, AnIconShowsItsStateByShapeAndTheLevelInPlayHasAFrame) {
  engine::LevelSelect::SetCompleted("L1", true);
  engine::LevelSelect::SetLocked("L2", false);
  engine::LevelSelect::SetLocked("L3", false);
  engine::LevelSelect::SetCurrentLevel("L3");
  glue->ShowMenu();
  engine::Runtime::Step();
  using State = game::LevelSelectIcon::State;
  struct Case {
    size_t index;
    State state;
    bool badge;  // a padlock or a check mark
    bool pressable, framed;
  } cases[] = {
      {0, State::COMPLETED, true, true, false},
      {1, State::OPEN, false, true, false},
      {2, State::OPEN, false, true, true},
      {3, State::LOCKED, true, false, false},
  };
  for (const Case& c : cases) {
    const game::LevelSelectIcon& icon = *screen->icons[c.index];
    SCOPED_TRACE(icon.levelName);
    EXPECT_EQ(icon.state(), c.state);
    ASSERT_TRUE(icon.badge && icon.frame);
    EXPECT_EQ(icon.badge->enabled(), c.badge);
    if (c.badge) {
      EXPECT_EQ(icon.badge->sprite,
                c.state == State::LOCKED ? icon.lockedBadge : icon.completedBadge);
    }
    EXPECT_EQ(icon.GetComponent<engine::Button>()->interactable, c.pressable);
    EXPECT_EQ(icon.frame->enabled(), c.framed);
  }
  EXPECT_NE(screen->icons[0]->lockedBadge, screen->icons[0]->completedBadge);
}

TEST_F(LevelSelectScreenTest, OpeningTheMenuBringsTheLevelInPlayIntoView) {
  const float scale = engine::UIElement::Scale();
  auto inView = [&](size_t index) {
    float x, y, w, h;
    screen->icons[index]->tile->ScreenRect(x, y, w, h);
    return y >= game::LevelSelectScreen::kBottomBand * scale - 0.5f &&
           y + h <= 1280 - game::LevelSelectScreen::kTopBand * scale + 0.5f;
  };
  struct Case {
    const char* level;
    size_t index;
  } cases[] = {{"L58", 57}, {"L30", 29}, {"L2", 1}, {"L60", 59}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    engine::LevelSelect::SetCurrentLevel(c.level);
    glue->HideMenu(false);
    engine::Runtime::StepSeconds(0.6f);
    glue->ShowMenu();
    engine::Runtime::StepSeconds(0.5f);
    EXPECT_TRUE(inView(c.index));
  }
  EXPECT_EQ(screen->scroll, screen->maxScroll());
  // A level in sight leaves the list where the player scrolled it.
  engine::LevelSelect::SetCurrentLevel("L1");
  glue->ShowMenu();
  EXPECT_EQ(screen->scroll, 0.0f);
  Drag({360, 640}, {360, 700});
  const float scrolled = screen->scroll;
  ASSERT_GT(scrolled, 0.0f);
  engine::LevelSelect::SetCurrentLevel("L20");
  ASSERT_TRUE(inView(19));
  glue->ShowMenu();
  EXPECT_EQ(screen->scroll, scrolled);
}

TEST_F(LevelSelectScreenTest, ChevronsShowWhereMoreLevelsLieBeyondTheEdge) {
  ASSERT_TRUE(screen->moreAbove && screen->moreBelow);
  const engine::Vector2 middle{360, 640};
  struct Case {
    const char* what;
    float drag;  // pixels up
    bool above, below;
  } cases[] = {
      {"at the top", 0, false, true},
      {"in the middle", 200, true, true},
      {"at the end", 9000, true, false},
      {"back at the top", -9000, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.drag != 0) Drag(middle, middle + engine::Vector2{0, c.drag});
    EXPECT_EQ(screen->moreAbove->enabled(), c.above);
    EXPECT_EQ(screen->moreBelow->enabled(), c.below);
  }
  // A tap on one turns a page of whole rows (on a landscape screen: three rows of nine).
  engine::Screen::SetSize(1280, 720);
  engine::Runtime::Step();
  const float page = 3 * (game::LevelSelectScreen::kIconSize + game::LevelSelectScreen::kIconGap);
  ASSERT_GT(screen->maxScroll(), page);
  auto tap = [&](const engine::Image& chevron) {
    float x, y, w, h;
    chevron.ScreenRect(x, y, w, h);
    engine::Input::SetPointerPosition({x + w / 2, y + h / 2});
    engine::Input::PressPointer();
    engine::Runtime::Step();
    engine::Input::ReleasePointer();
    engine::Runtime::Step();
  };
  struct Tap {
    bool down;
    float scroll;  // after it; -1: the end
  } taps[] = {{true, page}, {true, -1}, {false, -2}, {false, 0}};
  for (const Tap& t : taps) {
    tap(t.down ? *screen->moreBelow : *screen->moreAbove);
    const float want = t.scroll == -1   ? screen->maxScroll()
                       : t.scroll == -2 ? screen->maxScroll() - page
                                        : t.scroll;
    EXPECT_NEAR(screen->scroll, want, 1e-3f);
  }
  EXPECT_FALSE(glue->clickHandled) << "a tap on a chevron opens no level";
  // A list that fits shows neither.
  screen->icons.resize(5);
  engine::Runtime::Step();
  EXPECT_EQ(screen->maxScroll(), 0.0f);
  EXPECT_FALSE(screen->moreAbove->enabled());
  EXPECT_FALSE(screen->moreBelow->enabled());
}

}  // namespace
