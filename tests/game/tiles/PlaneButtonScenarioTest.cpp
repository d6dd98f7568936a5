// The plane rotator button of a board, played through a level: usable only while every group
// on the board stays on it.
#include <gtest/gtest.h>

#include <string>

#include "engine/Math.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileTouchCollider.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"

namespace tilefold_test {
namespace {

// Board "Board" holds the button and the first tile of group "Long"; `secondTileBoard` says
// where Long's second tile lies. A symbol without a partner keeps the level from finishing; it
// lies clear of the cells the turn carries Board's tiles to.
std::string ButtonLevel(const std::string& secondTileBoard, int secondTileCol) {
  return R"({
  "name": "plane_button",
  "camera": { "orthographicSize": 1.582, "rotation": [0, 0, 0] },
  "boards": [
    { "name": "Board", "position": [0, 0, 0], "rotation": [0, 0, 0], "places": ["....", "...."] },
    { "name": "Far", "position": [0, -4, 0], "rotation": [0, 0, 0], "places": ["..."] }
  ],
  "groups": [
    { "name": "Lonely", "board": "Far",
      "tiles": [{ "cell": [1, 0], "featureType": "SYMBOLS", "feature": { "symbolType": "CIRCLE" } }] },
    { "name": "Button", "board": "Board",
      "tiles": [{ "cell": [3, 1], "featureType": "PLANE_ROTATOR_BUTTON" }] },
    { "name": "Long", "board": "Board",
      "tiles": [{ "cell": [0, 0] }, { "cell": [)" +
         std::to_string(secondTileCol) + R"(, 0], "board": ")" + secondTileBoard + R"(" }] }
  ]
})";
}

class PlaneButtonScenarioTest : public ::testing::Test {
 protected:
  void Load(const std::string& text) {
    auto r = play.LoadLevelText(text);
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play.WaitUntilPlayable());  // the intro and the first check
    play.StepSeconds(0.5f);                 // the looks it set settle
    button = play.GroupNamed("Button")->Tiles[0].get();
    board = button->GetMoveTileUnder()->GetPlaneArea();
    ASSERT_TRUE(board);
  }

  // Clicks the button and waits for any turn to end; returns how far the board turned.
  float ClickAndMeasureTurn() {
    const engine::Quaternion before = board->transform().rotation();
    play.ClickTile(button.get());
    play.StepSeconds(1);
    return engine::Quaternion::Angle(before, board->transform().rotation());
  }

  session::PlayHarness play;
  engine::Ref<game::TileScript> button;
  engine::Ref<game::PlaneAreaScript> board;
};

TEST_F(PlaneButtonScenarioTest, GroupReachingOntoAnotherBoardLocksTheButton) {
  Load(ButtonLevel("Far", 0));
  EXPECT_FALSE(play.GroupNamed("Long")->IsOnSinglePlane());
  EXPECT_TRUE(button->tileTouchCollider->isUnmovable);
  EXPECT_NEAR(button->transform().localScale().x, 0.5f, 1e-3f);
  EXPECT_NEAR(ClickAndMeasureTurn(), 0.0f, 0.1f);
}

TEST_F(PlaneButtonScenarioTest, ButtonTurnsTheBoardWhenEveryGroupStaysOnIt) {
  Load(ButtonLevel("Board", 1));
  EXPECT_TRUE(play.GroupNamed("Long")->IsOnSinglePlane());
  EXPECT_FALSE(button->tileTouchCollider->isUnmovable);
  EXPECT_NEAR(button->transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_NEAR(ClickAndMeasureTurn(), 90.0f, 0.5f);
  // The board came back to where it hangs in the level.
  EXPECT_EQ(board->transform().parent(), board->originalParent.get());
}

}  // namespace
}  // namespace tilefold_test
