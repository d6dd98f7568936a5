// Levels from level files, played through the headless harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Runtime.h"
#include "game/core/GameManagerScript.h"
#include "game/input/MovePlaceTile.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"

namespace game {
namespace {

class LevelStartScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Reset(); }
};

// Three single-tile groups in a row; the level asks for some of them to be removed at start.
std::string RowLevel(int tileToDeleteCount) {
  // The count is spliced into the JSON text. Tiles stand at cells 0, 2 and 4 of a row of six, so
  // no two groups touch.
  return R"({
    "name": "row",
    "flags": { "tileToDeleteCount": )" +
         std::to_string(tileToDeleteCount) + R"( },
    "boards": [ { "name": "Top", "places": ["......"] } ],
    "groups": [
      { "name": "A", "tiles": [{ "cell": [0, 0] }] },
      { "name": "B", "tiles": [{ "cell": [2, 0] }] },
      { "name": "C", "tiles": [{ "cell": [4, 0] }] }
    ]
  })";
}

TEST_F(LevelStartScenarioTest, RemovedGroupsAreGoneBeforeTheTilesAreGathered) {
  // 7 asks for more groups than there are and must act like 3.
  for (int toDelete : {0, 2, 3, 7}) {
    session::PlayHarness play(7);
    auto r = play.LoadLevelText(RowLevel(toDelete), "row.json");
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play.WaitUntilPlayable());
    GameManagerScript* gm = play.Manager();
    ASSERT_NE(gm, nullptr);
    // Limited before the subtraction: 3 - 7 would turn into a huge number as size_t.
    const size_t left = static_cast<size_t>(3 - std::min(toDelete, 3));
    EXPECT_EQ(play.Groups().size(), left) << toDelete;
    EXPECT_EQ(gm->Tiles.size(), left) << toDelete;
    // A reference to a destroyed tile tests false, so this shows that no removed tile was
    // gathered.
    for (const auto& tile : gm->Tiles) EXPECT_TRUE(tile) << toDelete;
    // The first check ran over what is left: every remaining tile marks its place.
    int occupied = 0;
    // Adds 1 for a place that exists and is occupied, otherwise 0; empty references are skipped.
    for (const auto& place : gm->MovePlaceTiles) occupied += place && place->isTileOnPlace;
    EXPECT_EQ(occupied, static_cast<int>(left)) << toDelete;
  }
}

TEST_F(LevelStartScenarioTest, TheSurvivorOfARemovalFinishesTheLevelAndTheLevelMovesOn) {
  session::PlayHarness play(3);
  ASSERT_TRUE(play.LoadLevelText(RowLevel(2), "row.json").ok());
  ASSERT_TRUE(play.WaitUntilPlayable());
  ASSERT_EQ(play.Tiles().size(), 1u);
  EXPECT_FALSE(play.IsFinished());

  engine::Ref<TileScript> survivor = play.Tiles()[0];
  const float startX = survivor->transform().position().x;
  // Which group survives is not assumed. The drag goes one step right from below x 4.5 and one
  // step left otherwise, so a tile near the right end isn't pulled off the row.
  const engine::Vector3 offset =
      startX < 4.5f ? engine::Vector3(1, 0, 0) : engine::Vector3(-1, 0, 0);
  play.DragTile(survivor.get(), offset, 12);
  EXPECT_TRUE(play.Manager()->isTileDrag) << "a finished level takes no further gesture";
  play.StepSeconds(0.5f);
  EXPECT_TRUE(play.IsFinished()) << play.StateSummary();
  EXPECT_TRUE(survivor) << "the board stays while the level animates out";
  play.StepSeconds(5);
  // The reference may outlive its tile: it turns false once the scene is gone, where a raw pointer
  // would dangle.
  EXPECT_FALSE(survivor) << "the finished level gave way to the next one";
}

}  // namespace
}  // namespace game
