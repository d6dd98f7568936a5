// Every press ends its action: once the pointer is up and the board at rest, no action owns the
// input, no place is marked and no ghost is left, whatever the pointer did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/core/AudioConfig.h"
#include "game/input/TouchManager.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;

class ActionCloseTest : public InputScenarioTest {
 protected:
  // No action open, the board sound, and a new press on `tile` is taken and closed by its
  // release.
  void ExpectInputFree(game::TileScript* tile) {
    game::GameManagerScript* manager = play->Manager();
    EXPECT_FALSE(manager->isTileDrag);
    ExpectBoardConsistent();
    audio->played.clear();
    PressOn(tile->transform().position());
    EXPECT_TRUE(manager->isTileDrag) << "the press is refused";
    // Taken once: a touch the old action left behind would be ended and taken again.
    EXPECT_EQ(Played(game::AudioConfig::CLICK), 1);
    Release();
    play->StepSeconds(0.5f);
    EXPECT_FALSE(manager->isTileDrag);
  }
};

// The button stands at the left end of a two-cell board with the circle beside it and a rock on
// the cell below it; each turn carries the circle a quarter about the button (right, up, left).
// A press that goes out and comes back within a click's distance is a click, but the drag has
// read a direction by then; the turn must not leave it behind to start a touch of its own.
TEST_F(ActionCloseTest, AButtonClickWhoseDragCameBackLeavesNoActionOpen) {
  struct Case {
    const char* name;
    Vector3 out;                       // where the pointer goes before it comes back
    std::vector<Vector3> circleAfter;  // after the click, then after each further click
  };
  const Case cases[] = {
      {"toward the rock, which stays below the button", {0, -0.5f, 0}, {{0, 1, 0}}},
      {"to the left, where the second turn brings the circle",
       {-0.5f, 0, 0},
       {{0, 1, 0}, {-1, 0, 0}}},
  };
  // Written down as moves, a player's actions are replayed from snapshots, and the board that
  // comes back has every action closed: the game's own end of the action is what is tried here.
  const session::Session::HistoryPause unrecorded(play->session());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load("button_turns");
    game::TileScript* button = Tile("Button");
    const Vector3 at = button->transform().position();
    PressOn(at);
    PointerTo(at + c.out);
    PointerTo(at);
    Release();
    for (size_t i = 0; i < c.circleAfter.size(); ++i) {
      SCOPED_TRACE(i);
      if (i > 0) play->ClickTile(button);
      play->StepSeconds(1);
      ExpectAt(Tile("Circle")->transform().position(), c.circleAfter[i]);
      EXPECT_FALSE(play->Manager()->isTileDrag);
    }
    EXPECT_FALSE(game::TouchManager::Get()->isTouch);
    ExpectInputFree(button);
  }
}

// The hero has gripped the crate beside it: a drag moves both, led by the hero's group, and the
// action ends on the crate's own group once the release unlinks them. What the drag planned
// with the crate at the board's edge, next to the fixed partner, must go with it.
TEST_F(ActionCloseTest, ALinkedDragToTheBoardsEdgeLeavesNoGhost) {
  Load("linked_drag");
  game::TileScript* hero = Tile("Hero");
  play->ClickTile(hero);
  play->StepSeconds(1);
  ASSERT_TRUE(Group("Hero")->IsGroupped()) << "the hero holds nothing";
  const Vector3 heroAt = hero->transform().position();
  // The finger goes on past the edge and rests there a moment before it lets go.
  PressOn(heroAt);
  for (int i = 1; i <= 24; ++i)
    PointerTo(heroAt + Vector3(4.2f * static_cast<float>(i) / 24, 0, 0));
  play->Step(12);
  Release();
  play->StepSeconds(1);
  ExpectAt(hero->transform().position(), heroAt + Vector3(2, 0, 0), "the hero");
  ExpectAt(Tile("Crate")->transform().position(), heroAt + Vector3(3, 0, 0), "the crate");
  for (const char* group : {"Hero", "Crate"}) {
    SCOPED_TRACE(group);
    EXPECT_TRUE(Group(group)->tileGroupGhostsNew.empty());
    EXPECT_EQ(Group(group)->lastDragDirection, Vector3::zero());
  }
  ExpectInputFree(hero);
}

// A tap shorter than a frame: the press and the release arrive before the same frame.
TEST_F(ActionCloseTest, APressAndReleaseWithinOneFrameAreAClick) {
  struct Case {
    const char* level;
    const char* tapped;
    const char* watched;  // the tap turns this group's second tile, or leaves it where it is
    Vector3 watchedAfter;
  };
  const Case cases[] = {
      {"button_turns", "Circle", "Circle", {1, 0, 0}},
      {"button_turns", "Button", "Circle", {0, 1, 0}},
      {"rotator", "Rot", "Rot", {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + ", a tap on " + c.tapped);
    Load(c.level);
    game::TileScript* tapped = Tile(c.tapped);
    game::TileScript* watched = Tile(c.watched, Group(c.watched)->Tiles.size() > 1 ? 1 : 0);
    const engine::Vector2 at =
        play->ViewportToScreen(play->WorldToViewport(tapped->transform().position()));
    play->session().PointerDown(at.x, at.y);
    play->session().PointerUp(at.x, at.y);
    play->Step();
    play->StepSeconds(1);
    ExpectAt(watched->transform().position(), c.watchedAfter);
    ExpectInputFree(tapped);
  }
}

}  // namespace
}  // namespace tilefold_test
