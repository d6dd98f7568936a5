// Symbol, laser and wall settings in level files.
#include <string>

#include "content/Content.h"
#include "content/LevelLoader.h"
#include "game/symbols/LaserBeamContainer.h"
#include "game/symbols/WallScript.h"
#include "game/tiles/TileGroupScript.h"
#include "tests/game/symbols/SymbolScenario.h"

namespace tilefold_test {
namespace {

using game::FeatureSymbolScript;

using SymbolLevelFileTest = SymbolScenarioTest;

// Puts one tile at cell [1, 0] of a row of three. The type is placed inside quotes but the feature
// goes in as raw JSON, so callers pass a whole object. Being the sole tile, it is found under
// /groups/0/tiles/0 in error paths.
std::string TileWith(const std::string& featureType, const std::string& feature) {
  return R"({ "name": "bad", "boards": [{ "name": "Top", "places": ["..."] }],
    "groups": [{ "name": "A", "tiles": [{ "cell": [1, 0], "featureType": ")" +
         featureType + R"(", "feature": )" + feature + " }] }] }";
}

TEST_F(SymbolLevelFileTest, BadSettingsAreReportedWhereTheyStand) {
  // Both where and what are looked for as parts of the message, so a case may give just the end of
  // the path.
  struct Case {
    const char* featureType;
    const char* feature;
    const char* where;
    const char* what;
  };
  // A fault in one entry is reported with its index, as in arms/1 for the second arm, while a
  // fault of the list as a whole points at the list.
  const Case cases[] = {
      {"SYMBOLS", R"({})", "/groups/0/tiles/0/feature/symbolType", "missing"},
      {"SYMBOLS", R"({ "symbolType": "OVAL" })", "/feature/symbolType", "OVAL"},
      {"SYMBOLS", R"({ "symbolType": "X", "arms": ["UP", "NORTH"] })", "/feature/arms/1", "NORTH"},
      {"SYMBOLS", R"({ "symbolType": "X", "arms": ["UP", "UP"] })", "/feature/arms/1", "twice"},
      {"SYMBOLS", R"({ "symbolType": "X", "walls": "LEFT" })", "/feature/walls", "array"},
      {"SYMBOLS", R"({ "symbolType": "X", "lasers": ["UP"] })", "/feature/lasers", ""},
      {"SYMBOL_LASERS", R"({ "symbolType": "X" })", "/feature/lasers", "missing"},
      {"SYMBOL_LASERS", R"({ "symbolType": "X", "lasers": [] })", "/feature/lasers",
       "at least one"},
      {"SYMBOL_LASERS", R"({ "symbolType": "X", "lasers": [3] })", "/feature/lasers/0", "3"},
  };
  // The parser is called directly here and not through LoadText, so the content is registered
  // first.
  content::RegisterAll();
  for (const Case& c : cases) {
    content::LevelData level;
    auto r = content::ParseLevelText(TileWith(c.featureType, c.feature), "bad.json", level);
    // Stops the test if a bad level is accepted, since the checks below need an error message to
    // search.
    ASSERT_FALSE(r.ok()) << c.feature;
    const std::string message = r.Message();
    EXPECT_NE(message.find(c.where), std::string::npos) << c.feature << ": " << message;
    EXPECT_NE(message.find(c.what), std::string::npos) << c.feature << ": " << message;
  }
}

// Checks the links from tile to symbol and back, then the parts built per side. The tile gives
// lasers but no arms, and one wall.
TEST_F(SymbolLevelFileTest, ASymbolTileHasTheStructureTheGameSearchesThrough) {
  LoadText(TileWith("SYMBOL_LASERS",
                    R"({ "symbolType": "X", "lasers": ["LEFT", "UP"], "walls": ["DOWN"],
                         "wasRandomized": true })"));
  game::TileScript* tile = Tile(1, 0);
  FeatureSymbolScript* s = Symbol(1, 0);
  ASSERT_TRUE(tile && s);
  EXPECT_EQ(tile->GetSymbol(), s);
  EXPECT_TRUE(s->IsLasers());
  EXPECT_TRUE(s->WasRandomized());
  EXPECT_EQ(s->TileParent.get(), tile);
  // Arms default to the laser sides; each side's arm and container point that way.
  ASSERT_EQ(s->symbolConnectors.size(), 2u);
  ASSERT_EQ(s->laserBeamContainers.size(), 2u);
  for (const char* side : {"UP", "LEFT"}) {
    ASSERT_TRUE(Arm(s, side)) << side;
    ASSERT_TRUE(Container(s, side)) << side;
    EXPECT_TRUE(Record(s, side)) << side;
  }
  // A side without a laser gets no container, so a lookup there has to come back empty.
  EXPECT_FALSE(Container(s, "RIGHT"));

  // The wall hangs three levels below the tile's group, which collects it.
  game::TileGroupScript* group = tile->TileGroupParent.get();
  ASSERT_TRUE(group);
  // Must be exactly one before walls[0] is read, since an empty list would have no such element.
  ASSERT_EQ(group->walls.size(), 1u);
  game::WallScript* wall = group->walls[0].get();
  EXPECT_EQ(wall->transform().parent()->parent()->parent(), &group->transform());
  // The wall's right axis points out through the side it was set on. The comparison rounds,
  // because a rotation can leave tiny remainders where a zero is expected.
  EXPECT_TRUE(
      game::MathHelper::CompareVectorsRoundTo(wall->transform().right(), Side(s, "DOWN"), 1));
}

}  // namespace
}  // namespace tilefold_test
