/*
 * Checks an ordered list of level names together with the lock, completion and current-level state
 * kept for them. The fixture resets the runtime first and sets three levels afterwards, because a
 * reset empties the list. Loading goes through SceneManager by scene name, so a level can be
 * listed and still fail to load.
 */
#include <gtest/gtest.h>

#include "engine/LevelSelect.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"

namespace {

using engine::LevelSelect;

class LevelSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::ResetAll();
    LevelSelect::SetLevels({"Level1", "Level2", "Level3"});
  }
};

TEST_F(LevelSelectTest, AllButTheFirstStartLocked) {
  EXPECT_FALSE(LevelSelect::IsLocked("Level1"));
  EXPECT_TRUE(LevelSelect::IsLocked("Level2"));
  EXPECT_TRUE(LevelSelect::IsLocked("Level3"));
  LevelSelect::SetLocked("Level2", false);
  LevelSelect::SetCompleted("Level1", true);
  EXPECT_FALSE(LevelSelect::IsLocked("Level2"));
  EXPECT_TRUE(LevelSelect::IsCompleted("Level1"));
  EXPECT_FALSE(LevelSelect::IsCompleted("Level2"));
  // Indexes count from zero, and an unlisted name gives -1.
  EXPECT_EQ(LevelSelect::IndexOf("Level3"), 2);
  EXPECT_EQ(LevelSelect::IndexOf("Nope"), -1);
}

TEST_F(LevelSelectTest, NextAndPreviousFollowTheOrder) {
  struct Case {
    std::string current, next, previous;
  };
  const Case cases[] = {
      {"", "", ""},
      {"Level1", "Level2", ""},
      {"Level2", "Level3", "Level1"},
      {"Level3", "", "Level2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    // Both neighbours are worked out from the current level, so it is set first: Level2 gives
    // Level3 and Level1.
    LevelSelect::SetCurrentLevel(c.current);
    EXPECT_EQ(LevelSelect::CurrentLevel(), c.current);
    EXPECT_EQ(LevelSelect::NextLevel(), c.next);
    EXPECT_EQ(LevelSelect::PreviousLevel(), c.previous);
  }
}

TEST_F(LevelSelectTest, LoadLevelLoadsTheSceneOfThatName) {
  int built = 0;
  // Level2 alone gets a scene, and its builder counts how often it runs: once, before LoadLevel
  // returns.
  engine::SceneManager::AddToBuild("Level2", [&](engine::Scene&) { ++built; });
  EXPECT_TRUE(LevelSelect::LoadLevel("Level2"));
  EXPECT_EQ(built, 1);
  EXPECT_EQ(LevelSelect::CurrentLevel(), "Level2");
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Level2");
  EXPECT_FALSE(LevelSelect::LoadLevel("Unknown"));
  EXPECT_FALSE(LevelSelect::LoadLevel("Level3"));  // listed, but no scene of that name
  // The two failed loads must leave the current level as it was.
  EXPECT_EQ(LevelSelect::CurrentLevel(), "Level2");
}

TEST_F(LevelSelectTest, ResetForgetsEverything) {
  LevelSelect::SetCurrentLevel("Level2");
  engine::Runtime::Reset();
  EXPECT_TRUE(LevelSelect::levels().empty());
  EXPECT_EQ(LevelSelect::CurrentLevel(), "");
}

}  // namespace
