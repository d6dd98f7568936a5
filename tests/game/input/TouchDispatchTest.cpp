#include <gtest/gtest.h>

#include <string>

#include "engine/Math.h"
#include "game/core/AudioConfig.h"
#include "game/input/TileTouchCollider.h"
#include "game/input/TouchManager.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::AudioConfig;
using game::TouchManager;

using TouchDispatchTest = InputScenarioTest;

// The movable tile comes first in the hit order, so only stopping at it keeps the stationary
// tile in front from spoiling the pick.
TEST_F(TouchDispatchTest, AMovableTileBehindAStationaryOneIsPicked) {
  Load("pick");
  game::TileScript* behind = Tile("Behind");
  PressOn(Tile("Stationary")->transform().position());
  EXPECT_EQ(TouchManager::Get()->touchedTileCollider.get(), behind->tileTouchCollider.get());
  EXPECT_TRUE(Group("Behind")->isDrag);
  EXPECT_FALSE(Group("Stationary")->isDrag);
  Release();
}

TEST_F(TouchDispatchTest, AnUnmovableTileIsPickedOnlyWhenItCarriesTheCharacter) {
  struct Case {
    const char* group;
    bool picked;
  };
  for (const Case c : {Case{"Unmovable", false}, Case{"Character", true}}) {
    SCOPED_TRACE(c.group);
    Load("pick");
    PressOn(Tile(c.group)->transform().position());
    EXPECT_EQ(play->Manager()->isTileDrag, c.picked);
    EXPECT_EQ(PlayedWith(AudioConfig::CLICK, 0.2f, 0.5f), c.picked);
    // An unmovable character is touched but plans no moves.
    EXPECT_TRUE(play->Manager()->PossibleMovePlaceTiles.empty());
    Release();
    EXPECT_FALSE(play->Manager()->isTileDrag);
  }
}

TEST_F(TouchDispatchTest, SlidingFromEmptySpaceOntoATileStartsATouchOnIt) {
  Load("lane");
  game::TileScript* tile = Tile("T");
  PressOn(tile->transform().position() - Vector3(1.5f, 0, 0));
  EXPECT_FALSE(play->Manager()->isTileDrag);
  EXPECT_FALSE(TouchManager::Get()->touchedTileCollider);
  PointerTo(tile->transform().position());
  EXPECT_TRUE(play->Manager()->isTileDrag);
  EXPECT_EQ(TouchManager::Get()->touchedTileCollider.get(), tile->tileTouchCollider.get());
  Release();
}

TEST_F(TouchDispatchTest, TheTouchLockIgnoresEveryPress) {
  Load("lane");
  TouchManager::Get()->SetTouchLock(true);
  play->DragTile(Tile("T"), {2, 0, 0}, 5);
  play->StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(Tile("T")->transform().position().x, 0);
  EXPECT_FALSE(TouchManager::Get()->isTouch);
  EXPECT_EQ(Played(AudioConfig::CLICK), 0);
}

}  // namespace
}  // namespace tilefold_test
