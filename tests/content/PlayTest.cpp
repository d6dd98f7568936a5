// Levels played headless through the scene chain, as a player would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/LevelLoader.h"
#include "content/SceneChain.h"
#include "engine/LevelSelect.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "game/core/GameManagerScript.h"
#include "game/core/IFeature.h"
#include "game/input/MovePlaceTile.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"
#include "tests/TestData.h"

namespace {

// The test levels folder holds its own levels.json: passive, geometry.
class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    content::SetLevelsFolder(tests::DataPath("/levels"));
  }
  void TearDown() override { content::SetLevelsFolder({}); }
};

TEST_F(PlayTest, TheChainPutsLogoBootLevelsAndRootInOrder) {
  content::RegisterAll();
  const char* expected[] = {"logo_scene_tuvak", "bootstrap", "passive", "geometry", "level_select"};
  ASSERT_EQ(engine::SceneManager::sceneCountInBuildSettings(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(engine::SceneManager::GetSceneNameByBuildIndex(i), expected[i]);
    EXPECT_EQ(engine::LevelSelect::levels()[static_cast<size_t>(i)], expected[i]);
  }
  // The root scene carries the object the boot flow looks for.
  engine::SceneManager::LoadScene("level_select");
  EXPECT_NE(engine::GameObject::Find("InitRoot"), nullptr);
}

TEST_F(PlayTest, PassiveLevelRunsItsFirstCheckAndFinishesOnTheFirstAction) {
  session::PlayHarness play;
  auto r = play.LoadLevel("passive");
  ASSERT_TRUE(r.ok()) << r.Message();
  ASSERT_NE(play.scene(), nullptr);
  EXPECT_EQ(play.scene()->buildIndex(), 2);

  ASSERT_TRUE(play.WaitUntilPlayable());  // the intro, then the first full check
  auto* gm = play.Manager();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->Tiles.size(), 2u);
  EXPECT_EQ(gm->MovePlaceTiles.size(), 4u);
  int occupied = 0;
  for (auto* p : play.Places()) occupied += p->isTileOnPlace;
  EXPECT_EQ(occupied, 2);  // the first check marked the places under both tiles
  EXPECT_TRUE(play.AllTilesSatisfied());
  EXPECT_FALSE(play.IsFinished());  // the first check does not test the finish
  const std::string summary = play.StateSummary();
  EXPECT_NE(summary.find("level passive (build index 2)"), std::string::npos) << summary;
  EXPECT_NE(summary.find("group Mover: tiles=1"), std::string::npos) << summary;

  // Drag the movable tile one cell along +x, wait for the move, let go.
  game::TileScript* mover = play.TileAt({0, 0, 0});
  ASSERT_NE(mover, nullptr);
  const engine::Vector3 start = mover->transform().position();
  play.PressWorld(start);
  for (int i = 1; i <= 12; ++i) play.MoveWorld(start + engine::Vector3{i / 12.0f, 0, 0});
  play.StepSeconds(0.5f);
  EXPECT_NEAR(mover->transform().position().x, 1.0f, 1e-3f) << play.StateSummary();
  EXPECT_FALSE(play.IsFinished());
  play.Release();
  EXPECT_TRUE(play.IsFinished()) << play.StateSummary();
  EXPECT_TRUE(engine::LevelSelect::IsCompleted("passive"));
  EXPECT_FALSE(engine::LevelSelect::IsLocked("geometry"));
  // After its out animation the game moves on to the next level of the chain.
  for (int i = 0; i < 20 && play.levelName() == "passive"; ++i) play.StepSeconds(0.5f);
  EXPECT_EQ(play.levelName(), "geometry");
  EXPECT_TRUE(play.IsFinished());
}

TEST_F(PlayTest, AClickAloneIsAnActionToo) {
  session::PlayHarness play;
  ASSERT_TRUE(play.LoadLevel("passive").ok());
  ASSERT_TRUE(play.WaitUntilPlayable());
  play.ClickTile(play.TileAt({0, 0, 0}));
  EXPECT_TRUE(play.IsFinished()) << play.StateSummary();
}

TEST_F(PlayTest, TheHarnessJudgesTheFinishByTheManagersRule) {
  session::PlayHarness play;
  ASSERT_TRUE(play.LoadLevel("passive").ok());
  ASSERT_TRUE(play.WaitUntilPlayable());
  // A tile whose feature is gone has nothing to satisfy, for the manager and the harness alike.
  game::TileScript* block = play.TileAt({3, 0, 0});
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->featureInterface.get(), nullptr);
  auto* feature = dynamic_cast<engine::Component*>(block->featureInterface.get());
  ASSERT_NE(feature, nullptr);
  engine::DestroyImmediate(&feature->gameObject());
  ASSERT_EQ(block->featureInterface.get(), nullptr);
  EXPECT_TRUE(play.Manager()->AreAllTilesSatisfied());
  EXPECT_TRUE(play.AllTilesSatisfied());
  play.ClickTile(play.TileAt({0, 0, 0}));
  EXPECT_TRUE(play.IsFinished()) << play.StateSummary();
}

TEST_F(PlayTest, ALevelOpenedAloneHandsOverToTheBootScene) {
  engine::Prefs::SetUserDataFolder(std::filesystem::temp_directory_path() / "tilefold-redirect");
  engine::Prefs::file().DeleteAll();
  content::RegisterAll();  // no boot object: the level was opened on its own
  ASSERT_TRUE(engine::LevelSelect::LoadLevel("passive"));
  engine::Runtime::StepFrames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "bootstrap");
  EXPECT_EQ(engine::Prefs::file().GetInt("last_level"), 2);
  EXPECT_EQ(engine::GameObject::FindObjectOfType<game::TileScript>(), nullptr);
}

}  // namespace

namespace {

// Every level of the shipped play order loads and starts.
TEST(ShippedLevels, EveryLevelOfThePlayOrderLoadsAndStarts) {
  engine::Runtime::Reset();
  content::SetLevelsFolder({});
  std::vector<std::string> names;
  auto index = content::ReadLevelIndex(names);
  ASSERT_TRUE(index.ok()) << index.Message();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "1x");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    session::PlayHarness play;
    auto r = play.LoadLevel(name);
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play.WaitUntilPlayable());
    ASSERT_NE(play.Manager(), nullptr);
    EXPECT_FALSE(play.Manager()->Tiles.empty());
    EXPECT_FALSE(play.Manager()->IsLevelAnimation);
    for (auto* t : play.Tiles())
      EXPECT_NE(t->GetMoveTileUnder(), nullptr) << t->gameObject().name();
  }
}

}  // namespace

namespace {

// A broken level in the chain: its scene loads empty and the log says why.
TEST(ChainWithABrokenLevel, LoadsEmptyAndLogsTheError) {
  engine::Runtime::Reset();
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tilefold-broken-chain-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir / "levels.json") << R"({"levels": ["good", "broken"]})";
    std::ofstream(dir / "good.json") << R"({"boards": [{"places": ["."]}]})";
    std::ofstream(dir / "broken.json") << R"({"boards": [{"places": ["."]}], "groups": 3})";
  }
  content::SetLevelsFolder(dir);
  std::string logged;
  engine::Log::SetSink([&](engine::LogLevel, std::string_view msg) { logged += msg; });
  content::RegisterAll();
  EXPECT_TRUE(engine::SceneManager::LoadScene("broken"));
  engine::Log::SetSink(nullptr);
  content::SetLevelsFolder({});
  std::filesystem::remove_all(dir);

  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "broken");
  EXPECT_TRUE(engine::SceneManager::GetActiveScene()->GetRootGameObjects().empty());
  EXPECT_NE(logged.find("levels/broken.json: /groups: expected an array of groups"),
            std::string::npos)
      << logged;
}

}  // namespace

namespace {

// A block of three faces built for rolls: a group dragged off the top's edge lands on the
// right face.
TEST(RollBlock, AGroupRollsOffTheTopOntoTheRightFace) {
  session::PlayHarness play;
  ASSERT_TRUE(play.LoadLevelFile(tests::DataPath("/levels/roll_block.json")).ok());
  ASSERT_TRUE(play.WaitUntilPlayable());
  game::TileScript* roller = play.TileAt({2, 0.5f, -1});
  ASSERT_NE(roller, nullptr);
  EXPECT_EQ(roller->facingDirection, game::EDirection::Y_FRONT);
  const engine::Vector3 start = roller->transform().position();
  play.PressWorld(start);
  for (int i = 1; i <= 15; ++i) play.MoveWorld(start + engine::Vector3{i / 10.0f, 0, 0});
  play.StepSeconds(1.0f);
  play.Release();
  EXPECT_EQ(play.TileAt({2.5f, 0, -1}), roller) << play.StateSummary();
  EXPECT_EQ(roller->facingDirection, game::EDirection::X_FRONT);
  EXPECT_EQ(roller->transform().parent()->parent()->parent()->gameObject().name(), "Right");
}

}  // namespace
