// Walls looking for the first symbol tile beyond them.
#include <string>

#include "game/input/MovePlaceTile.h"
#include "game/symbols/LaserBeamContainer.h"
#include "game/symbols/WallScript.h"
#include "tests/game/symbols/SymbolScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::WallScript;

using WallTest = SymbolScenarioTest;

// One '.' per cell, so Row(3) gives "..." and a level with columns 0 to 2.
std::string Row(int length) {
  return std::string(static_cast<size_t>(length), '.');
}

// A laser tile; `sides` as in the level format.
std::string Laser(int col, const std::string& sides, const std::string& walls = "[]") {
  // The sides and walls are pasted in as they are, so each must be a complete JSON array such as
  // ["UP"]. The tile lies in row 0, the only row that Level makes.
  return R"({ "cell": [)" + std::to_string(col) +
         R"(, 0], "featureType": "SYMBOL_LASERS", "feature": { "symbolType": "X", "lasers": )" +
         sides + R"(, "walls": )" + walls + " } }";
}

// The caller joins several groups with commas itself; an extra comma at the end would make the
// JSON invalid.
std::string Level(int length, const std::string& groups) {
  return R"({ "name": "walls", "boards": [{ "name": "Top", "places": [")" + Row(length) +
         R"("] }], "groups": [)" + groups + "] }";
}

std::string Group(const std::string& name, const std::string& tiles) {
  return R"({ "name": ")" + name + R"(", "tiles": [)" + tiles + "] }";
}

// A missing tile gives null here, so the ASSERT_TRUE on the result stops the test whether the tile
// or its wall is absent.
WallScript* WallOf(game::TileScript* tile) {
  return tile ? tile->GetComponentInChildren<WallScript>() : nullptr;
}

// The first tile of another group decides the answer. With X at column 2 not facing back, the
// result is null even though T at column 4 does face back; a tile of the wall's own group at
// column 1 is passed over and T at 3 is found.
TEST_F(WallTest, RaycastForFirstTileFindsOnlyASymbolThatFacesTheWallBack) {
  struct Case {
    const char* name;
    int length;
    std::string groups;
    int expectedCol;  // -1: none
  };
  // The wall tile's own laser points up, out of the row, so only its right wall looks along the
  // cells under test.
  const std::string wall = Laser(0, R"(["UP"])", R"(["RIGHT"])");
  const Case cases[] = {
      {"plain", 6, Group("W", wall) + "," + Group("T", Laser(5, R"(["LEFT"])")), 5},
      {"another wall in front", 6,
       Group("W", wall) + "," + Group("X", Laser(3, R"(["UP"])", R"(["LEFT"])")) + "," +
           Group("T", Laser(5, R"(["LEFT"])")),
       -1},
      {"first symbol not facing back", 6,
       Group("W", wall) + "," + Group("X", Laser(2, R"(["UP"])")) + "," +
           Group("T", Laser(4, R"(["LEFT"])")),
       -1},
      {"own group looked through", 6,
       Group("W", wall + "," + Laser(1, R"(["LEFT"])")) + "," + Group("T", Laser(3, R"(["LEFT"])")),
       3},
  };
  for (const Case& c : cases) {
    LoadText(Level(c.length, c.groups));
    // Fetched again for each case, because loading a level replaces the tiles of the one before.
    WallScript* w = WallOf(Tile(0, 0));
    ASSERT_TRUE(w) << c.name;
    game::TileScript* expected = c.expectedCol < 0 ? nullptr : Tile(c.expectedCol, 0);
    EXPECT_EQ(w->RaycastForFirstTile(false), expected) << c.name;
  }
}

// Pins both sides of the limit: at 100 units the tile is still found, at 101 the answer is null.
TEST_F(WallTest, ASymbolMoreThanAHundredUnitsAwayIsOutOfReach) {
  for (int distance : {100, 101}) {
    const std::string d = std::to_string(distance);
    LoadText(R"({ "name": "far", "boards": [
        { "name": "Top", "places": ["."] },
        { "name": "Far", "position": [)" +
             d + R"(, 0, 0], "places": ["."] }],
      "groups": [)" +
             Group("W", Laser(0, R"(["UP"])", R"(["RIGHT"])")) + "," +
             R"({ "name": "T", "board": "Far", "tiles": [)" + Laser(0, R"(["LEFT"])") + "] }] }");
    WallScript* w = WallOf(Tile(0, 0));
    ASSERT_TRUE(w);
    game::TileScript* far = nullptr;
    // The level has just two tiles, so the one that doesn't hold the wall is the far one.
    for (game::TileScript* t : play->Tiles())
      if (t != w->GetComponentInParent<game::TileScript>()) far = t;
    ASSERT_TRUE(far);
    // Without this check, a far tile put in the wrong place could make the null expected at 101
    // pass for the wrong reason.
    ASSERT_NEAR(far->transform().position().x, static_cast<float>(distance), 1e-3f);
    EXPECT_EQ(w->RaycastForFirstTile(false), distance == 100 ? far : nullptr) << distance;
  }
}

// The wall is on the right edge of column 2: the plain look finds column 4, the reversed one
// starts the other way and finds column 0.
TEST_F(WallTest, ReversedTheWallLooksBackAcrossItsOwnTile) {
  LoadText(Level(6, Group("L", Laser(0, R"(["RIGHT"])")) + "," +
                        Group("W", Laser(2, R"(["UP"])", R"(["RIGHT"])")) + "," +
                        Group("R", Laser(4, R"(["LEFT"])"))));
  WallScript* w = WallOf(Tile(2, 0));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->RaycastForFirstTile(false), Tile(4, 0));
  EXPECT_EQ(w->RaycastForFirstTile(true), Tile(0, 0));
}

TEST_F(WallTest, AWallMovedIntoABeamTakesBackTheBeamOfTheLaserBeyondIt) {
  LoadText(R"({ "name": "cut", "boards": [{ "name": "Top", "places": [".....", "....."] }],
    "groups": [)" +
           Group("L", Laser(0, R"(["RIGHT"])")) + "," + Group("R", Laser(4, R"(["LEFT"])")) + "," +
           Group("W", R"({ "cell": [2, 1], "featureType": "SYMBOLS",
             "feature": { "symbolType": "CIRCLE", "walls": ["LEFT"] } })") +
           "] }");
  // The beam has to be standing before the wall arrives, or there would be nothing to cut.
  play->StepSeconds(0.3f);
  game::LaserBeamContainer* beam = Container(Symbol(0, 0), "RIGHT");
  ASSERT_TRUE(beam);
  // The lasers stand at columns 0 and 4, and the beam between them has four animators.
  ASSERT_EQ(beam->laserBeamAnimators.size(), 4u);

  // The wall's group slides into the beam's row; its wall faces the left laser.
  game::TileScript* w = Tile(2, 1);
  game::MovePlaceTile* target = nullptr;
  for (game::MovePlaceTile* p : play->Places())
    if (p->gameObject().name() == "Place_2_0") target = p;
  ASSERT_TRUE(w && target);
  // The whole group is shifted by the gap between the tile and the place, so the tile lands on the
  // place wherever the group's own origin is.
  engine::Transform& group = w->transform().parent()->gameObject().transform();
  group.SetPosition(group.position() +
                    (target->transform().position() - w->transform().position()));

  EXPECT_EQ(WallOf(w)->RaycastForFirstTile(false), Tile(0, 0));
  // The group was moved through its transform, not by a drag, so the test asks for the cut itself.
  WallOf(w)->RaycastForFirstTileAndBreakConnection();
  EXPECT_TRUE(beam->laserBeamAnimators.empty());
  EXPECT_FALSE(beam->endOfLaserBall);
}

}  // namespace
}  // namespace tilefold_test

namespace tilefold_test {
namespace {

// Unlike the test above, this one never calls the wall directly: the cut has to follow from the
// drag alone.
TEST_F(WallTest, DraggingAWallIntoABeamCutsIt) {
  // The beam runs down column 2 from U to D; W's wall on its up edge will stand across it.
  LoadText(R"({ "name": "cut_by_drag", "boards": [{ "name": "Top",
      "places": ["...", "...", "...", "...", "..."] }],
    "groups": [
      { "name": "U", "tiles": [{ "cell": [2, 0], "featureType": "SYMBOL_LASERS",
        "feature": { "symbolType": "X", "lasers": ["DOWN"] } }] },
      { "name": "D", "tiles": [{ "cell": [2, 4], "featureType": "SYMBOL_LASERS",
        "feature": { "symbolType": "X", "lasers": ["UP"] } }] },
      { "name": "W", "tiles": [{ "cell": [1, 2], "featureType": "SYMBOLS",
        "feature": { "symbolType": "CIRCLE", "walls": ["UP"] } }] }
    ] })");
  play->StepSeconds(0.3f);
  // Kept from before the drag, so the checks at the end look at the same symbol that was connected
  // here.
  engine::Ref<game::FeatureSymbolScript> up = Symbol(2, 0);
  ASSERT_TRUE(up->IsOk());
  game::LaserBeamContainer* beam = Container(up.get(), "DOWN");
  ASSERT_EQ(beam->laserBeamAnimators.size(), 4u);

  game::TileScript* w = Tile(1, 2);
  Vector3 target;
  for (game::MovePlaceTile* p : play->Places())
    if (p->gameObject().name() == "Place_2_2") target = p->transform().position();
  play->DragTile(w, target - w->transform().position(), 10);
  play->StepSeconds(0.5f);
  // The tile must have settled at column 2, row 2, between the lasers in rows 0 and 4; otherwise
  // the checks below would say nothing about the wall.
  ASSERT_NEAR(Vector3::Distance(w->transform().position(), target), 0, 1e-3f)
      << play->StateSummary();

  // The cut must show in three places: the beam's animators, the symbol's solved state, which was
  // true before the drag, and the connected tile in its record for that side.
  EXPECT_TRUE(beam->laserBeamAnimators.empty());
  EXPECT_FALSE(up->IsOk());
  EXPECT_FALSE(Record(up.get(), "DOWN")->connectedTile);
}

}  // namespace
}  // namespace tilefold_test
