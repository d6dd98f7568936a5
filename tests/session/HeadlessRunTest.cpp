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
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

// Runs the headless runner in-process and checks its exit code, the text it prints and the files
// it leaves. Each test gets an empty folder named after itself and points the world's platform at
// a "player" folder inside it. Tests write their move files and recordings there, call Run, then
// read the output streams and the saved files. The fixture never creates "player", so if it exists
// after a run, something was saved there.
class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("tilefold-headless-test-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that stopped before TearDown may have left this folder behind, and an old save or
    // recording in it would upset the checks.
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
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is handed to a run.
    const fs::path p = root / name;
    std::ofstream(p) << text;
    return p;
  }

  int Run(const session::HeadlessRun& run) {
    // Cleared for each run: the tables of cases search err for a message, and text kept from an
    // earlier case could match.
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
  // The level named is the one on at the end: the run opens 1x, the three-cell drag finishes it,
  // and the remaining frames go on in 2x.
  EXPECT_NE(out.str().find("ran 2x for 400 frames; levels finished: 1"), std::string::npos)
      << out.str();

  // A second store reads the folder back from disk, so the progress of 1 is what the run wrote,
  // not a value still in memory.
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
    // Empty text means no moves file at all. The cases share one file name, which works because
    // each run is over before the next case writes.
    if (!c.moves.empty()) run.opening.moves = Write("moves.json", c.moves);
    EXPECT_EQ(Run(run), 1);
    EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
  }
  EXPECT_FALSE(fs::exists(player));
}

std::string ReadAll(const fs::path& p) {
  // A file that cannot be opened gives an empty string, so a missing recording shows up as a
  // failed comparison.
  std::ifstream in(p);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A finished level's moves are saved as a recording; replayed headless at a watcher's pace,
// the recording finishes the level and is recorded again, move for move.
TEST_F(HeadlessRunTest, AFinishedLevelsRecordingReplaysToItsFinish) {
  // Declared outside the block so that the path outlives the session, which is gone before the
  // replay starts.
  fs::path recording;
  {
    session::SessionOptions options;
    options.dataFolder = root / "played";
    session::Session s(options);
    ASSERT_TRUE(s.StartLevel("8x").ok());
    ASSERT_TRUE(s.WaitUntilPlayable());
    std::string error;
    ASSERT_TRUE(s.Apply(R"({"drag": "Climber", "dir": "+y", "cells": 2})", &error)) << error;
    EXPECT_FALSE(fs::exists(s.RecordingPath("8x"))) << "an unfinished level is not recorded";
    ASSERT_TRUE(s.Apply(R"({"drag": "Roller", "dir": "+x", "cells": 3})", &error)) << error;
    ASSERT_TRUE(s.Finished());
    recording = s.RecordingPath("8x");
  }
  const std::string recorded = ReadAll(recording);
  // Compared as whole text, which pins the layout as well as the moves: one move to a line, in the
  // order played.
  EXPECT_EQ(recorded,
            "{\n  \"8x\": [\n    {\"drag\": \"Climber\", \"dir\": \"+y\", \"cells\": 2},\n"
            "    {\"drag\": \"Roller\", \"dir\": \"+x\", \"cells\": 3}\n  ]\n}\n");
  session::HeadlessRun run;
  run.opening.replay = recording;
  run.frames = 600;
  run.dataFolder = root / "replayed";
  ASSERT_EQ(Run(run), 0) << err.str();
  EXPECT_NE(out.str().find("levels finished: 1"), std::string::npos) << out.str();
  // The replay saves to a folder of its own, so this file can only be the new recording, not the
  // one it was played from.
  EXPECT_EQ(ReadAll(root / "replayed" / "recordings" / "8x.json"), recorded);
  EXPECT_FALSE(fs::exists(player));
}

TEST_F(HeadlessRunTest, BadRecordingsFailWithWhatWentWrong) {
  struct Case {
    const char* what;
    std::string level, recording, error;
  };
  // In the third case the first drag already finishes 1x, so the error is about the spare move and
  // "Nobody" is never reported as missing.
  const Case cases[] = {
      {"two levels, none named", "", R"({"1x": [], "2x": []})", "holds 2 levels"},
      {"the level named is not in it", "2x", R"({"1x": []})", "has no level \"2x\""},
      {"moves after the finish", "",
       R"({"1x": [{"drag": "Circle", "dir": "+x", "cells": 3}, {"drag": "Nobody", "dir": "+x"}]})",
       "the level finished after 1 of its 2 moves"},
      {"a group that is not there", "", R"({"1x": [{"drag": "Nobody", "dir": "+x"}]})",
       "replay: move 1 {\"drag\": \"Nobody\", \"dir\": \"+x\"}: no group \"Nobody\""},
      {"moves that do not fit the frames", "", R"({"1x": [{"drag": "Circle", "dir": "-x"}]})",
       "0 moves played in 20 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session::HeadlessRun run;
    run.opening.level = c.level;
    run.opening.replay = Write("recording.json", c.recording);
    // The expected text picks the frame count: 20 is too few for even the first move, while 400
    // lets the other cases reach their own errors. Rewording that message means changing this
    // search too.
    run.frames = c.error.find("20 frames") != std::string::npos ? 20 : 400;
    EXPECT_EQ(Run(run), 1);
    EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
  }
  EXPECT_FALSE(fs::exists(player));
}

}  // namespace
