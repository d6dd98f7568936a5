// Scenario tests of the input path: a level file, pointer presses and drags in viewport
// coordinates, fixed steps. After every scenario the board must be consistent.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/BoardCheck.h"
#include "engine/Audio.h"
#include "engine/SceneGraph.h"
#include "game/core/GameManagerScript.h"
#include "game/core/UtilHelper.h"
#include "game/input/MovePlaceTile.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"
#include "tests/TestData.h"

namespace tilefold_test {

// The short name is only the middle of the file name: "lane" becomes levels/input_lane.json under
// the test data path.
inline std::string InputLevel(const std::string& name) {
  return tests::DataPath() + "/levels/input_" + name + ".json";
}

// Gives each test a fresh harness and a sound recorder. A test loads a level first, then finds
// tiles and places by name, drives the pointer and reads back positions and recorded cues.
class InputScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    play = std::make_unique<session::PlayHarness>();
    audio = engine::AudioManager::Record();
  }

  void TearDown() override {
    // Must run before the reset, since a broken board is reported through the harness. A test that
    // loaded no scene has no board to check.
    if (checkBoardAfterwards && play->scene()) ExpectBoardConsistent();
    play.reset();
  }

  void Load(const std::string& name) { LoadFile(InputLevel(name)); }
  void LoadFile(const std::string& path) {
    const content::LoadResult r = play->LoadLevelFile(path);
    // A failed ASSERT leaves only this helper, so the calling test still runs on with the failure
    // recorded.
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play->WaitUntilPlayable());
    // Cues played while the level loads are dropped, so counts start at zero for the scenario
    // itself.
    audio->played.clear();
  }
  void LoadText(const std::string& text) {
    const content::LoadResult r = play->LoadLevelText(text);
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play->WaitUntilPlayable());
    audio->played.clear();
  }

  // Null when the group is unknown or the index is past its last tile: index 2 of a pair gives
  // null.
  game::TileScript* Tile(const std::string& group, int index = 0) {
    game::TileGroupScript* g = play->GroupNamed(group);
    if (!g || index >= static_cast<int>(g->Tiles.size())) return nullptr;
    return g->Tiles[static_cast<size_t>(index)].get();
  }
  game::TileGroupScript* Group(const std::string& name) { return play->GroupNamed(name); }

  // Column comes before row: ("Board", 1, 0) looks up Place_1_0 under the board's MovePlaces. Null
  // if any step of the lookup finds nothing.
  game::MovePlaceTile* Place(const std::string& board, int col, int row) {
    engine::GameObject* plane = engine::GameObject::Find(board);
    engine::Transform* places = plane ? plane->transform().Find("MovePlaces") : nullptr;
    engine::Transform* place =
        places ? places->Find("Place_" + std::to_string(col) + "_" + std::to_string(row)) : nullptr;
    return place ? place->gameObject().GetComponent<game::MovePlaceTile>() : nullptr;
  }

  // Pointer helpers in world points; each call is one frame.
  void PressOn(engine::Vector3 world) { play->PressViewport(play->WorldToViewport(world)); }
  void PointerTo(engine::Vector3 world) { play->MoveViewport(play->WorldToViewport(world)); }
  void Release() { play->Release(); }

  int Played(const std::string& cue) const { return audio->CountOf(cue); }
  // One single play must match cue, volume and pitch together. Floats are compared exactly, so
  // pass the very values the game plays, such as 0.25f and 0.3f.
  bool PlayedWith(const std::string& cue, float volume, float pitch) const {
    for (const engine::CuePlay& p : audio->played)
      if (p.cue == cue && p.volume == volume && p.pitch == pitch) return true;
    return false;
  }

  // The board invariant (content/BoardCheck.h), each break a failure of its own; the board
  // follows once, to read them by.
  void ExpectBoardConsistent() {
    const std::vector<std::string> broken = content::CheckBoard();
    for (const std::string& b : broken) ADD_FAILURE() << b;
    if (!broken.empty()) ADD_FAILURE() << play->StateSummary();
  }

  std::unique_ptr<session::PlayHarness> play;
  engine::RecordingAudioBackend* audio = nullptr;
  // Setting this to false skips only the check in TearDown; direct calls to ExpectBoardConsistent
  // still check.
  bool checkBoardAfterwards = true;
};

// Positions and rotations after moves go through matrices.
inline void ExpectAt(engine::Vector3 actual, engine::Vector3 expected,
                     const std::string& what = "") {
  // Each axis may be off by 0.001: 1.0005 passes for 1, 1.002 does not.
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

}  // namespace tilefold_test
