#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/LevelSelect.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "game/core/FeatureNoneScript.h"
#include "game/core/GameManagerScript.h"
#include "game/core/IFeature.h"
#include "game/core/PrefsConfig.h"
#include "game/flow/BootstrapScript.h"
#include "game/flow/LevelAnimationManager.h"
#include "game/networks/ConnectorCascadeLine.h"
#include "game/networks/ConnectorGroupScript.h"
#include "game/networks/ConnectorNodeScript.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace game {
namespace {

using engine::GameObject;
using engine::LevelSelect;
using engine::SceneManager;

// A feature that records what the level manager asks of it.
class ProbeFeature : public engine::Component, public IFeature {
 public:
  // Not owned: points at the fixture's log, so probes of all tiles write into one sequence. With
  // null, nothing is recorded.
  std::vector<std::string>* log = nullptr;
  std::string id;
  bool ok = true;
  bool conflict = false;
  std::function<void()> onCheck;  // what else the search does, as a break queueing a partner

  bool IsOk() const override { return ok; }
  bool IsConflict() const override { return conflict; }
  void ResetState() override { Record("reset"); }
  // Records before calling onCheck, so a search that queues other tiles stands in the log ahead of
  // the searches it causes.
  void CheckConnections(bool& /*connected*/) override {
    Record("check");
    if (onCheck) onCheck();
  }
  // Leaves no entry, so the exact log comparisons don't depend on when connections are broken by a
  // move.
  void BreakConnectionsOnMove(bool) override {}
  void ResetTileVectorsAfterRotation() override { Record("turned"); }

 private:
  // Entries read "what:id", for example "check:a"; the tests match these strings exactly.
  void Record(const char* what) {
    if (log) log->push_back(std::string(what) + ":" + id);
  }
};

// One tile and the answers its probe will give. With an empty id the tile gets a FeatureNoneScript
// instead, which leaves nothing in the log, and ok and conflict are not used.
struct TileDef {
  std::string id;  // empty: a passive tile
  bool ok = true;
  bool conflict = false;
};

// One inner list per tile group. In the tests' nested braces {{{{"a"}, {"b"}}, {{"c"}}}} is a
// level with two groups, the first holding a and b, the second c.
struct LevelDef {
  std::vector<std::vector<TileDef>> groups;
  int tileToDeleteCount = 0;
};

// Scene chain as the game ships it: logo, boot, levels, then the level-select entry.
const std::vector<std::string> kChain = {"logo_scene_tuvak", "bootstrap", "1x", "2x",
                                         "level_select"};

// Gives each test a fresh runtime, an empty build list and its own data folder, then builds levels
// on request.
class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    SceneManager::ClearBuildList();
    LevelSelect::Reset();
    // The test's name is part of the path, so tests of one run don't read each other's saved
    // progress.
    dataDir = std::filesystem::temp_directory_path() /
              ("tilefold-gm-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dataDir);
    // Has to come before DeleteAll, so that the values wiped and later written are those of the
    // scratch folder and not of the user's own data.
    engine::Prefs::SetUserDataFolder(dataDir);
    engine::Prefs::file().DeleteAll();
    audio = engine::AudioManager::Record();
  }

  void TearDown() override {
    // The runtime is reset while the folder still exists. The removal takes an error code, so a
    // failure there doesn't throw out of the teardown.
    engine::Runtime::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // Registers the chain; "1x" and "2x" are built from `level`.
  void RegisterChain(const LevelDef& level) {
    // The logo, boot and level-select scenes are registered with a builder that creates nothing,
    // so reaching one of them runs no further game code.
    for (const std::string& name : kChain) {
      const bool isLevel = name == "1x" || name == "2x";
      // The level is captured by value because the builder runs later, when the scene is loaded,
      // and may run again on a reload, long after a temporary passed by the caller is gone. The
      // captured fixture is needed for its log; SetUp clears the build list before another fixture
      // uses it.
      SceneManager::AddToBuild(name, [this, level, isLevel](engine::Scene& scene) {
        if (isLevel) BuildLevel(scene, level);
      });
    }
    // Uses the same order as the build list, so a level's index is its place in kChain counted
    // from 0: "1x" is 2 and "2x" is 3. The LAST_LEVEL expectations rely on this.
    LevelSelect::SetLevels(kChain);
  }

  // Builds the object tree Plane, Tiles, Group, Tile, Feature, each the parent of the next, with
  // the manager and the intro object standing beside it.
  void BuildLevel(engine::Scene& scene, const LevelDef& level) {
    GameObject* managerObj = scene.CreateObject("GameManager");
    auto* manager = managerObj->AddComponent<GameManagerScript>();
    manager->tileToDeleteCount = level.tileToDeleteCount;
    // Nothing flies in: the intro runs the first check once everything has started.
    scene.CreateObject("LevelAnimationManager")->AddComponent<LevelAnimationManager>();
    GameObject* plane = scene.CreateObject("Plane");
    GameObject* tiles = scene.CreateObject("Tiles", &plane->transform());
    // Counts on across the groups, so no two tiles share a position: groups of two and one tiles
    // stand at x 0, 1 and 2.
    int n = 0;
    for (const auto& group : level.groups) {
      GameObject* groupObj = scene.CreateObject("Group", &tiles->transform());
      groupObj->AddComponent<TileGroupScript>();
      for (const TileDef& def : group) {
        GameObject* tileObj = scene.CreateObject("Tile", &groupObj->transform());
        tileObj->transform().SetPosition({static_cast<float>(n++), 0, 0});
        tileObj->AddComponent<TileScript>();
        GameObject* feature = scene.CreateObject("Feature", &tileObj->transform());
        if (def.id.empty()) {
          feature->AddComponent<FeatureNoneScript>();
        } else {
          auto* probe = feature->AddComponent<ProbeFeature>();
          probe->log = &log;
          probe->id = def.id;
          probe->ok = def.ok;
          probe->conflict = def.conflict;
        }
      }
    }
  }

  // Makes a level believe the game was booted: with this object present it starts normally,
  // without it the level hands over to the boot scene.
  void AddBootObject() {
    engine::Scene* holder = SceneManager::CreateScene("boot-holder");
    GameObject* boot = holder->CreateObject("Bootstrap");
    // Present, but none of the boot flow runs.
    boot->AddComponent<BootstrapScript>()->SetEnabled(false);
    // Loading the level replaces the holder scene, and the object has to outlive it to be found by
    // the level.
    engine::DontDestroyOnLoad(boot);
  }

  // Plays the level "1x" as if the game had booted into it, up to its first full check.
  GameManagerScript* StartLevel(const LevelDef& level, const std::string& name = "1x") {
    // The order matters: the scenes must be registered before one can be loaded, and the boot
    // object must be there before the level starts. The three frames are enough for the intro to
    // end and the first check to run. The result can be null, so callers assert on it before use.
    RegisterChain(level);
    AddBootObject();
    LevelSelect::LoadLevel(name);
    engine::Runtime::StepFrames(3);
    return GameManagerScript::Get();
  }

  // With no active scene it gives an empty string, so a comparison fails with a readable message
  // instead of dereferencing null.
  std::string ActiveSceneName() const {
    engine::Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }

  std::filesystem::path dataDir;
  engine::RecordingAudioBackend* audio = nullptr;
  // Keeps growing through loading, intro and play. Tests that compare it whole clear it just
  // before the calls they look at.
  std::vector<std::string> log;
};

TEST_F(GameManagerTest, LevelOpenedAloneHandsOverToTheBootScene) {
  // Leaves out AddBootObject on purpose: that absence is what the level has to notice.
  RegisterChain({{{{"a"}}}});
  SceneManager::LoadScene("2x");
  engine::Runtime::StepFrames(2);

  EXPECT_EQ(ActiveSceneName(), "bootstrap");
  // The level is remembered before the hand-over, as index 3 for "2x", although it never started.
  EXPECT_EQ(engine::Prefs::file().GetInt(PrefsConfig::LAST_LEVEL), 3);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // Looks only for entries that begin with "check:". Resets are allowed, since creating the tiles
  // already causes some.
  for (const std::string& entry : log)
    EXPECT_NE(entry.rfind("check:", 0), 0u) << "no search may run in a level that hands over";
}

TEST_F(GameManagerTest, BootedLevelStartsAndRunsTheFirstFullCheck) {
  GameManagerScript* manager = StartLevel({{{{"a"}, {"b"}}, {{"c"}}}});
  ASSERT_NE(manager, nullptr);

  EXPECT_EQ(ActiveSceneName(), "1x");
  // Index 2 in the chain is "1x".
  EXPECT_EQ(engine::Prefs::file().GetInt(PrefsConfig::LAST_LEVEL), 2);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(audio->CountOf("ANIMATE_LEVEL_IN_SHORT"), 1);
  EXPECT_EQ(manager->Tiles.size(), 3u);
  // The intro is over by now, so the flag that marks a running level animation must have dropped
  // again.
  EXPECT_FALSE(manager->IsLevelAnimation);
  // The tiles' own creation resets them too; the first full check ends with every search.
  ASSERT_GE(log.size(), 6u);
  // Three tiles give three resets and three searches, so the first full check is the last six
  // entries. The size is asserted first because stepping back six from the end of a shorter log
  // would be undefined.
  const std::vector<std::string> tail(log.end() - 6, log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"reset:a", "reset:b", "reset:c", "check:a", "check:b",
                                            "check:c"}));
}

TEST_F(GameManagerTest, ChecksWaitWhilePivotAreasTurnAndQueuedTilesStayQueued) {
  GameManagerScript* manager = StartLevel({{{{"a"}, {"b"}}, {{"c"}}}});
  ASSERT_NE(manager, nullptr);
  TileScript* b = manager->Tiles[1].get();
  log.clear();

  // Each increment has to be matched by a decrement; until the count is back down, both kinds of
  // check return without touching a tile or the queue.
  manager->IncrementRotatingPivotAreas();
  // Queued twice, yet the queue holds it once, as the size of 1 below shows.
  manager->AddTileToCheckConnections(b);
  manager->AddTileToCheckConnections(b);
  manager->CheckConnections(true);
  manager->CheckConnectionsOfDisconnectingTiles();
  EXPECT_TRUE(log.empty()) << "nothing at all runs while a pivot area turns";
  EXPECT_EQ(manager->tileScriptsToCheckConnections.size(), 1u);
  EXPECT_FALSE(manager->IsRotatingPivotAreasComplete());

  manager->DecrementRotatingPivotAreas();
  ASSERT_TRUE(manager->IsRotatingPivotAreasComplete());
  // Without tile connections only the queued tile searches again, after every reset.
  manager->CheckConnections(false);
  // All tiles are reset although only b is searched, and all resets come before the search, so b
  // doesn't search among stale connections.
  EXPECT_EQ(log, (std::vector<std::string>{"reset:a", "reset:b", "reset:c", "check:b"}));
  EXPECT_TRUE(manager->tileScriptsToCheckConnections.empty());

  log.clear();
  // Every tile takes its new directions before the first one is reset. No search follows, because
  // the queue was emptied by the check before.
  manager->CheckConnectionsAfterMultiPlaneRotation();
  EXPECT_EQ(log, (std::vector<std::string>{"turned:a", "turned:b", "turned:c", "reset:a", "reset:b",
                                           "reset:c"}));
}

TEST_F(GameManagerTest, TilesQueuedDuringTheReSearchAreSearchedInTheSamePass) {
  GameManagerScript* manager = StartLevel({{{{"a"}, {"b"}}, {{"c"}}}});
  ASSERT_NE(manager, nullptr);
  TileScript* a = manager->Tiles[0].get();
  TileScript* c = manager->Tiles[2].get();
  // Searching a queues c, whose search queues a again (already searched: not twice).
  a->GetComponentInChildren<ProbeFeature>()->onCheck = [&] {
    manager->AddTileToCheckConnections(c);
  };
  c->GetComponentInChildren<ProbeFeature>()->onCheck = [&] {
    manager->AddTileToCheckConnections(a);
  };
  log.clear();
  manager->AddTileToCheckConnections(a);
  // Starts with a alone in the queue. Searching a adds c, searching c adds a again, and a is
  // skipped as already searched, so the pass ends after two searches instead of going round
  // forever. Unlike CheckConnections it resets nothing first.
  manager->CheckConnectionsOfDisconnectingTiles();
  EXPECT_EQ(log, (std::vector<std::string>{"check:a", "check:c"}));
  EXPECT_TRUE(manager->tileScriptsToCheckConnections.empty());
}

TEST_F(GameManagerTest, SatisfiedTileInConflictHoldsTheFinishUnlessForced) {
  // Both probes report that they are satisfied; b also reports a conflict, so that conflict is the
  // only thing left to hold the finish.
  GameManagerScript* manager = StartLevel({{{{"a"}}, {{"b", true, true}}}});
  ASSERT_NE(manager, nullptr);

  manager->CheckLevelFinished(false);
  EXPECT_FALSE(manager->IsLevelAnimation);
  EXPECT_FALSE(manager->isTileDrag);
  EXPECT_FALSE(LevelSelect::IsCompleted("1x"));
  EXPECT_TRUE(LevelSelect::IsLocked("2x"));

  // Forcing skips the conflict. The finish then does several things at once: it starts the level
  // animation, blocks dragging, marks the level completed and unlocks the next one.
  manager->CheckLevelFinished(true);
  EXPECT_TRUE(manager->IsLevelAnimation);
  EXPECT_TRUE(manager->isTileDrag);
  EXPECT_TRUE(LevelSelect::IsCompleted("1x"));
  EXPECT_FALSE(LevelSelect::IsLocked("2x"));

  // Once finished, the level animates out for a while, then moves on and records the progress.
  engine::Runtime::StepSeconds(4);
  EXPECT_EQ(ActiveSceneName(), "1x");
  engine::Runtime::StepSeconds(1);
  EXPECT_EQ(ActiveSceneName(), "2x");
  EXPECT_EQ(engine::Prefs::file().GetInt(PrefsConfig::LEVEL_PROGRESS), 1);
  // Saved as the level is left, not only at quit.
  EXPECT_EQ(engine::FilePreferenceStore(dataDir).GetInt(PrefsConfig::LEVEL_PROGRESS), 1);
}

TEST_F(GameManagerTest, PassiveLevelFinishesAtTheFirstFinishTestNotAtTheFirstCheck) {
  // Empty ids give passive tiles only, so nothing can hold the finish; it still waits until the
  // finish test is called.
  GameManagerScript* manager = StartLevel({{{{""}, {""}}, {{""}}}});
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->IsLevelAnimation);
  EXPECT_FALSE(LevelSelect::IsCompleted("1x"));

  manager->CheckLevelFinished(false);
  EXPECT_TRUE(manager->IsLevelAnimation);
  EXPECT_TRUE(LevelSelect::IsCompleted("1x"));

  // A second test while the level animates out changes nothing.
  LevelSelect::SetCompleted("1x", false);
  manager->CheckLevelFinished(true);
  EXPECT_FALSE(LevelSelect::IsCompleted("1x"));
}

TEST_F(GameManagerTest, ALevelThatKeepsItsBoardStaysAfterTheFinish) {
  RegisterChain({{{{""}}}});
  AddBootObject();
  LevelSelect::LoadLevel("1x");
  // Written out instead of using StartLevel, because the flag has to be set after the load has
  // created the manager and before the first frames run.
  GameManagerScript::Get()->FORCE_NO_LEVEL_OUT_ANIMATION = true;
  engine::Runtime::StepFrames(3);
  GameManagerScript* manager = GameManagerScript::Get();
  manager->CheckLevelFinished(false);
  ASSERT_TRUE(manager->IsLevelAnimation);
  // Twice the five seconds within which an ordinary finished level has moved on.
  engine::Runtime::StepSeconds(10);
  EXPECT_EQ(ActiveSceneName(), "1x");
  EXPECT_EQ(GameManagerScript::Get(), manager);
}

TEST_F(GameManagerTest, FinishingTheLastLevelStartsOverAndProgressNeverDrops) {
  GameManagerScript* manager = StartLevel({{{{""}}}}, "2x");
  ASSERT_NE(manager, nullptr);
  // Higher than anything finishing this level would record, so a plain overwrite would show as a
  // drop.
  engine::Prefs::file().SetInt(PrefsConfig::LEVEL_PROGRESS, 5);

  manager->NextScene();
  // Time stands still from the call on, but the scene changes only with the next frame. "2x" is
  // the last level, so the game goes to "1x" and not to the level-select entry behind it in the
  // chain.
  EXPECT_EQ(engine::Time::timeScale(), 0);
  engine::Runtime::Step();
  EXPECT_EQ(ActiveSceneName(), "1x");
  EXPECT_EQ(engine::Prefs::file().GetInt(PrefsConfig::LEVEL_PROGRESS), 5);
}

TEST_F(GameManagerTest, NextScenePausesAndDropsEveryTween) {
  GameManagerScript* manager = StartLevel({{{{""}}}});
  ASSERT_NE(manager, nullptr);
  float value = 0;
  // The tween writes to a local through a reference, so one that outlived the scene could write to
  // a variable that no longer exists. The assert below makes sure there is something to drop.
  engine::tween::To([&] { return value; }, [&](float v) { value = v; }, 1, 10);
  ASSERT_GT(engine::tween::ActiveCount(), 0);

  manager->NextScene();
  EXPECT_EQ(engine::tween::ActiveCount(), 0);
  // Progress is recorded within the call itself, before the frame that loads the next scene.
  EXPECT_EQ(engine::Prefs::file().GetInt(PrefsConfig::LEVEL_PROGRESS), 1);
  engine::Runtime::Step();
  EXPECT_EQ(ActiveSceneName(), "2x");
}

TEST_F(GameManagerTest, PreviousAndSameLevel) {
  GameManagerScript* manager = StartLevel({{{{""}}}}, "2x");
  ASSERT_NE(manager, nullptr);
  manager->PrevScene();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  engine::Runtime::StepFrames(2);
  EXPECT_EQ(ActiveSceneName(), "1x");
  // Time runs again once the earlier level has started; two frames are enough for that.
  EXPECT_EQ(engine::Time::timeScale(), 1);

  // The old pointer went with its scene, so the manager has to be fetched again.
  manager = GameManagerScript::Get();
  ASSERT_NE(manager, nullptr);
  float value = 0;
  engine::tween::To([&] { return value; }, [&](float v) { value = v; }, 1, 10);
  manager->ResetScene();
  EXPECT_EQ(engine::tween::ActiveCount(), 0) << "no tween outlives its scene";
  // A reset drops the tweens as the other scene changes do, but doesn't stop the time.
  EXPECT_EQ(engine::Time::timeScale(), 1);
  engine::Runtime::StepFrames(3);
  EXPECT_EQ(ActiveSceneName(), "1x");
  GameManagerScript* reloaded = GameManagerScript::Get();
  ASSERT_NE(reloaded, nullptr);
  // One tile, as in the level's description: the reload built the board anew and left nothing of
  // the old one.
  EXPECT_EQ(reloaded->Tiles.size(), 1u);

  // With no level before this one there is nowhere to go, and the game keeps running.
  LevelSelect::SetCurrentLevel("logo_scene_tuvak");
  reloaded->PrevScene();
  engine::Runtime::Step();
  EXPECT_EQ(ActiveSceneName(), "1x");
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameManagerTest, RandomDeletionIsBoundedByTheNumberOfGroups) {
  // The number removed is held between 0 and the three groups: 10 removes all of them like 3, and
  // -1 removes none.
  const struct {
    int toDelete;
    size_t tilesLeft;
  } cases[] = {{0, 4}, {2, 1}, {3, 0}, {10, 0}, {-1, 4}};
  for (const auto& c : cases) {
    // Repeats the part of SetUp that matters here, because every case registers and starts its own
    // level within one test.
    engine::Runtime::Reset();
    SceneManager::ClearBuildList();
    LevelSelect::Reset();
    log.clear();
    // Group sizes 1, 1 and 2: which two groups go depends on the seed.
    LevelDef level{{{{"a"}}, {{"b"}}, {{"c"}, {"d"}}}, c.toDelete};
    GameManagerScript* manager = StartLevel(level);
    ASSERT_NE(manager, nullptr) << c.toDelete;
    // Removing a and b leaves the two tiles of the last group; removing that group and one other
    // leaves a single tile. Either is right, so this case checks a range and not the table's
    // value.
    if (c.toDelete == 2) {
      EXPECT_LE(manager->Tiles.size(), 2u);
      EXPECT_GE(manager->Tiles.size(), 1u);
    } else {
      EXPECT_EQ(manager->Tiles.size(), c.tilesLeft) << c.toDelete;
    }
    const auto groupsLeft = GameObject::FindObjectsOfType<TileGroupScript>();
    // Groups are counted exactly even where the tile count depends on the seed: 2 leaves one
    // group, 10 is clamped to 3 and leaves none.
    EXPECT_EQ(groupsLeft.size(), static_cast<size_t>(3 - std::clamp(c.toDelete, 0, 3)))
        << c.toDelete;
  }
}

TEST_F(GameManagerTest, PossibleMovePlacesAndQueueKeepNoDuplicates) {
  GameManagerScript* manager = StartLevel({{{{"a"}}}});
  ASSERT_NE(manager, nullptr);
  TileScript* a = manager->Tiles[0].get();
  manager->AddTileToCheckConnections(a);
  manager->AddTileToCheckConnections(a);
  // A null tile is ignored, so the queue still holds only a.
  manager->AddTileToCheckConnections(nullptr);
  EXPECT_EQ(manager->tileScriptsToCheckConnections.size(), 1u);
  log.clear();
  manager->CheckConnectionsOfDisconnectingTiles();
  EXPECT_EQ(log, (std::vector<std::string>{"check:a"}));
  EXPECT_TRUE(manager->tileScriptsToCheckConnections.empty());
}

TEST_F(GameManagerTest, GetFindsTheManagerOfTheNewLevelAfterASceneChange) {
  GameManagerScript* first = StartLevel({{{{""}}}});
  ASSERT_NE(first, nullptr);
  first->NextScene();
  engine::Runtime::StepFrames(3);
  GameManagerScript* second = GameManagerScript::Get();
  ASSERT_NE(second, nullptr);
  // Compares the scene's name and not the two pointers: the first manager is gone by now, and a
  // new one could lie at the same address.
  EXPECT_EQ(second->gameObject().scene()->name(), "2x");
}

// Uses a bare scene and steps no frame, so the test fills in groups, nodes and lines itself.
TEST_F(GameManagerTest, CascadeLinesRegisterOncePerSetOfGroupsWithASymbol) {
  engine::Scene* scene = SceneManager::CreateScene("networks");
  auto* manager = scene->CreateObject("GameManager")->AddComponent<GameManagerScript>();
  auto* symbol = scene->CreateObject("Symbol")->AddComponent<FeatureSymbolScript>();
  ConnectorGroupScript* groups[3];
  for (int i = 0; i < 3; ++i) {
    GameObject* groupObj = scene->CreateObject("Group" + std::to_string(i));
    groups[i] = groupObj->AddComponent<ConnectorGroupScript>();
    auto* node =
        scene->CreateObject("Node", &groupObj->transform())->AddComponent<ConnectorNodeScript>();
    groups[i]->connectorNodes.emplace_back(node);
    if (i == 0) node->connectedSymbol = symbol;  // only the first group touches a symbol
  }
  auto line = [&](std::initializer_list<int> members) {
    auto l = std::make_shared<ConnectorCascadeLine>();
    for (int m : members) l->ConnectorGroups.emplace_back(groups[m]);  // repeats kept on purpose
    return l;
  };

  // The cases run in order against one manager, so each depends on the lines registered before it.
  // Three are accepted and land at index 0 ({1, 0}), 1 ({0}) and 2 ({2, 1, 0}).
  const struct {
    std::initializer_list<int> members;
    bool registered;
    const char* why;
  } cases[] = {
      {{1, 2}, false, "no group has a symbol"},
      {{1, 0}, true, "a symbol on a later group counts"},
      {{0, 1}, false, "the same set in another order"},
      {{0, 1, 1}, false, "the same set with a repeat"},
      {{0}, true, "a subset is another set"},
      {{2, 1, 0}, true, "a superset is another set"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(manager->AddConnectorCascadeLine(line(c.members)), c.registered) << c.why;
  EXPECT_FALSE(manager->AddConnectorCascadeLine(nullptr));
  ASSERT_EQ(manager->connectorCascadeLines.size(), 3u);

  // Look-ups take the first registered line holding the group.
  EXPECT_EQ(manager->GetConnectorCascadeLineByConnectorGroup(groups[1]),
            manager->connectorCascadeLines[0]);
  EXPECT_EQ(manager->GetConnectorCascadeLineByConnectorGroup(groups[2]),
            manager->connectorCascadeLines[2]);
  // Takes away only the first line holding the group, the one at index 0. The superset also holds
  // it, moves from index 2 to 1 and is what the next look-up finds.
  manager->RemoveConnectorCascadeLineByConnectorGroup(groups[1]);
  ASSERT_EQ(manager->connectorCascadeLines.size(), 2u);
  EXPECT_EQ(manager->GetConnectorCascadeLineByConnectorGroup(groups[1]),
            manager->connectorCascadeLines[1]);

  // Every check starts from no lines.
  manager->CheckConnections(false);
  EXPECT_TRUE(manager->connectorCascadeLines.empty());
}

}  // namespace
}  // namespace game
