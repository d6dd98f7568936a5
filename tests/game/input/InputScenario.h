// Scenario tests of the input path: a level file, pointer presses and drags in viewport
// coordinates, fixed steps. After every scenario the board must be consistent.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "content/PlayHarness.h"
#include "engine/Audio.h"
#include "engine/SceneGraph.h"
#include "game/core/GameManagerScript.h"
#include "game/core/UtilHelper.h"
#include "game/input/MovePlaceTile.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace tilefold_test {

inline std::string InputLevel(const std::string& name) {
  return std::string(TILEFOLD_TEST_DATA) + "/levels/input_" + name + ".json";
}

class InputScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    play = std::make_unique<content::PlayHarness>();
    audio = engine::AudioManager::Record();
  }

  void TearDown() override {
    if (checkBoardAfterwards && play->scene()) ExpectBoardConsistent();
    play.reset();
  }

  void Load(const std::string& name) {
    const content::LoadResult r = play->LoadLevelFile(InputLevel(name));
    ASSERT_TRUE(r.ok()) << r.Message();
    play->Step(2);
    audio->played.clear();
  }
  void LoadText(const std::string& text) {
    const content::LoadResult r = play->LoadLevelText(text);
    ASSERT_TRUE(r.ok()) << r.Message();
    play->Step(2);
    audio->played.clear();
  }

  game::TileScript* Tile(const std::string& group, int index = 0) {
    game::TileGroupScript* g = play->GroupNamed(group);
    if (!g || index >= static_cast<int>(g->Tiles.size())) return nullptr;
    return g->Tiles[static_cast<size_t>(index)].get();
  }
  game::TileGroupScript* Group(const std::string& name) { return play->GroupNamed(name); }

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
  bool PlayedWith(const std::string& cue, float volume, float pitch) const {
    for (const engine::CuePlay& p : audio->played)
      if (p.cue == cue && p.volume == volume && p.pitch == pitch) return true;
    return false;
  }

  // Every tile stands on a place of its own facing, no two tiles share a place, no action is
  // left open and nothing the moves create temporarily is left in the scene.
  void ExpectBoardConsistent() {
    std::map<game::MovePlaceTile*, std::string> taken;
    for (game::TileScript* tile : play->Tiles()) {
      const std::string name = tile->TileGroupParent ? tile->TileGroupParent->gameObject().name() +
                                                           "/" + tile->gameObject().name()
                                                     : tile->gameObject().name();
      game::MovePlaceTile* place = tile->GetMoveTileUnder();
      if (!place) {
        ADD_FAILURE() << name << " stands on no place";
        continue;
      }
      EXPECT_TRUE(game::UtilHelper::IsTheSamePlane(&place->transform(), &tile->transform()))
          << name << " stands on a place facing another way";
      auto [it, fresh] = taken.emplace(place, name);
      EXPECT_TRUE(fresh) << name << " shares its place with " << it->second;
    }
    for (game::TileGroupScript* group : play->Groups()) {
      EXPECT_FALSE(group->isAnimating) << group->gameObject().name();
      EXPECT_TRUE(group->tileGroupGhostsNew.empty()) << group->gameObject().name();
    }
    game::GameManagerScript* manager = play->Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->isTileDrag) << "an action is still open";
    bool leftover = false;
    engine::GameObject::VisitAll(true, [&](const engine::GameObject& g) {
      const std::string& n = g.name();
      if (n.rfind("rotation ghost", 0) == 0 || n == "pivot") {
        ADD_FAILURE() << "left in the scene: " << n;
        leftover = true;
      }
      return true;
    });
    EXPECT_FALSE(leftover);
  }

  std::unique_ptr<content::PlayHarness> play;
  engine::RecordingAudioBackend* audio = nullptr;
  bool checkBoardAfterwards = true;
};

// Positions and rotations after moves go through matrices.
inline void ExpectAt(engine::Vector3 actual, engine::Vector3 expected,
                     const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

}  // namespace tilefold_test
