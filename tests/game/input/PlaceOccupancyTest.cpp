// A place knows whether a tile stands on it; the flag follows the tiles through every check.
#include <gtest/gtest.h>

#include "engine/Math.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;

class PlaceOccupancyTest : public InputScenarioTest {
 protected:
  std::vector<bool> Occupied() {
    std::vector<bool> flags;
    for (int col = 0; col < 5; ++col) flags.push_back(Place("Board", col, 0)->isTileOnPlace);
    return flags;
  }
};

TEST_F(PlaceOccupancyTest, APlaceIsFreedWhenItsTileMovesAway) {
  Load("row");
  EXPECT_EQ(Occupied(), (std::vector<bool>{true, true, false, false, false}));
  const Vector3 start = Tile("Pair")->transform().position();
  PressOn(start);
  PointerTo(start);
  PointerTo(start + Vector3(1.2f, 0, 0));
  play->StepSeconds(0.5f);
  Release();
  ASSERT_NEAR(Tile("Pair")->transform().position().x, start.x + 1, 1e-3f);
  EXPECT_EQ(Occupied(), (std::vector<bool>{false, true, true, false, false}));
}

}  // namespace
}  // namespace tilefold_test
