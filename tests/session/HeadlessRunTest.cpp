// The headless runner plays a level, optionally after a list of moves, and saves only into the
// folder it is given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "game/core/PrefsConfig.h"
#include "session/HeadlessRun.h"

namespace {

namespace fs = std::filesystem;

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("tilefold-headless-test-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root);
    // Where the player's own progress would be: no run here may touch it.
    player = root / "player";
    engine::World::Current().SetPlatform(std::make_shared<engine::StdPlatform>(player));
  }
  void TearDown() override {
    engine::World::Current().SetPlatform(nullptr);
    fs::remove_all(root);
  }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path p = root / name;
    std::ofstream(p) << text;
    return p;
  }

  int Run(const session::HeadlessRun& run) {
    out.str("");
    err.str("");
    return session::RunHeadless(run, out, err);
  }

  fs::path root, player;
  std::ostringstream out, err;
};

TEST_F(HeadlessRunTest, AFinishedLevelsProgressIsSavedInTheFolderGivenAndNowhereElse) {
  session::HeadlessRun run;
  run.opening.level = "1x";
  run.opening.moves = Write("moves.json", R"([{"drag": "Circle", "dir": "+x", "cells": 3}])");
  run.frames = 400;  // past the finish and on into the next level
  run.dataFolder = root / "given";
  ASSERT_EQ(Run(run), 0) << err.str();
  EXPECT_NE(out.str().find("ran 2x for 400 frames; levels finished: 1"), std::string::npos)
      << out.str();

  engine::FilePreferenceStore saved(run.dataFolder);
  saved.Load();
  EXPECT_EQ(saved.loadOutcome(), engine::LoadOutcome::SAVE);
  EXPECT_EQ(saved.GetInt(game::PrefsConfig::LEVEL_PROGRESS), 1);
  EXPECT_FALSE(fs::exists(player));

  // Without a folder, the run saves into a scratch folder of its own and leaves none behind.
  run.dataFolder.clear();
  ASSERT_EQ(Run(run), 0) << err.str();
  EXPECT_FALSE(fs::exists(player));
}

TEST_F(HeadlessRunTest, BadLevelsMovesAndMoveFilesFailWithWhatWentWrong) {
  struct Case {
    const char* what;
    std::string level, moves, error;
  };
  const Case cases[] = {
      {"an unknown level", "nolevel", "", "nolevel"},
      {"a move that cannot be played", "1x", R"([{"drag": "Nobody", "dir": "+x"}])",
       "move 1 {\"drag\": \"Nobody\", \"dir\": \"+x\"}: no group \"Nobody\""},
      {"a bad moves file", "1x", R"([{"drag": "Circle"}])", "move 1: a drag needs \"dir\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session::HeadlessRun run;
    run.opening.level = c.level;
    run.frames = 5;
    if (!c.moves.empty()) run.opening.moves = Write("moves.json", c.moves);
    EXPECT_EQ(Run(run), 1);
    EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
  }
  EXPECT_FALSE(fs::exists(player));
}

}  // namespace
