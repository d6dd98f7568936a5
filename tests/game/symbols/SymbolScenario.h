// Symbol levels played through the headless harness, and look-ups into their symbols.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Runtime.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MathHelper.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/LaserBeamContainer.h"
#include "game/symbols/SymbolConnectorScript.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"
#include "tests/TestData.h"

namespace tilefold_test {

// Gives symbol tests a level that is ready to play and short ways to reach its symbols. SetUp
// resets the engine runtime before each test; a test then calls LoadFixture or LoadText, which
// build a new harness and return once the level is playable. The look-ups go through `play`, so
// they need a load first.
class SymbolScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Reset(); }

  // Loads a fixture of tests/data/levels and runs the level start and its first full check.
  void LoadFixture(const std::string& file) {
    play = std::make_unique<session::PlayHarness>();
    auto r = play->LoadLevelFile(tests::DataPath() + "/levels/" + file);
    // A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play->WaitUntilPlayable());
  }
  void LoadText(const std::string& text) {
    play = std::make_unique<session::PlayHarness>();
    auto r = play->LoadLevelText(text, "inline.json");
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play->WaitUntilPlayable());
  }

  game::TileScript* Tile(int col, int row) const {
    // Tiles are found by object name: column 1, row 0 is "Tile_1_0".
    return play->TileNamed("Tile_" + std::to_string(col) + "_" + std::to_string(row));
  }
  game::FeatureSymbolScript* Symbol(int col, int row) const {
    game::TileScript* t = Tile(col, row);
    // Null when there is no such tile or it carries no symbol.
    return t ? t->GetComponentInChildren<game::FeatureSymbolScript>() : nullptr;
  }

  // The symbol's own sides in world space.
  static engine::Vector3 Side(game::FeatureSymbolScript* s, const std::string& side) {
    // Read from the current transform, so after a turn "UP" points wherever the symbol's top now
    // looks.
    const engine::Transform& t = s->transform();
    if (side == "UP") return t.up();
    if (side == "DOWN") return -t.up();
    if (side == "RIGHT") return t.right();
    // Any other text counts as LEFT, a misspelt side too.
    return -t.right();
  }
  static engine::Vector3Int Key(game::FeatureSymbolScript* s, const std::string& side) {
    return game::MathHelper::ToGridPosition(Side(s, side));
  }
  static game::TileCheckedConnectorState* Record(game::FeatureSymbolScript* s,
                                                 const std::string& side) {
    return s->tileCheckedConnectorStateDictionary.Get(Key(s, side));
  }
  static game::SymbolConnectorScript* Arm(game::FeatureSymbolScript* s, const std::string& side) {
    return s->GetSymbolConnectorByDirection(Side(s, side));
  }
  static game::LaserBeamContainer* Container(game::FeatureSymbolScript* s,
                                             const std::string& side) {
    return s->GetLaserBeamContainerByDirection(Side(s, side));
  }

  std::unique_ptr<session::PlayHarness> play;
};

}  // namespace tilefold_test
