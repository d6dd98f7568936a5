// The player is told when the progress came from the backup or was lost, for a few seconds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/SaveNotice.h"
#include "engine/Prefs.h"
#include "engine/Renderers.h"
#include "engine/Runtime.h"
#include "engine/SceneGraph.h"
#include "engine/Time.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;
using engine::LoadOutcome;

class SaveNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    dir = fs::path(::testing::TempDir()) /
          ("tilefold-save-notice-" + std::to_string(static_cast<long>(::getpid())) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override {
    engine::Runtime::Reset();
    fs::remove_all(dir);
  }

  // A save of progress 3 with a backup of progress 2, then `damage` done to the files. The
  // session reads them when it starts.
  void PrepareSaves(bool damageSave, bool damageBackup) {
    {
      engine::FilePreferenceStore s(dir);
      s.SetInt("level_progress", 2);
      ASSERT_TRUE(s.Save());
      s.SetInt("level_progress", 3);
      ASSERT_TRUE(s.Save());
    }
    if (damageSave) std::ofstream(dir / "saveData.txt") << "";
    if (damageBackup) std::ofstream(dir / "saveData.txt.bak") << "x";
  }

  // The game started on its saves in `dir`, as a front end starts it.
  void Start() {
    session::SessionOptions o;
    o.dataFolder = dir;
    game = std::make_unique<session::Session>(o);
    ASSERT_TRUE(game->StartLevel("1x").ok());
    app::ShowSaveNotice(engine::Prefs::file().loadOutcome());
  }

  const engine::Text* Notice() const {
    engine::GameObject* go = engine::GameObject::Find("SaveNotice");
    return go ? go->GetComponent<engine::Text>() : nullptr;
  }

  fs::path dir;
  std::unique_ptr<session::Session> game;
};

TEST_F(SaveNoticeTest, OnlyABackupOrALossIsTold) {
  struct Case {
    bool damageSave, damageBackup;
    LoadOutcome outcome;
    int progress;
    const char* says;  // null: no notice
  } cases[] = {
      {false, false, LoadOutcome::SAVE, 3, nullptr},
      {true, false, LoadOutcome::BACKUP, 2, "Progress restored from the backup."},
      {true, true, LoadOutcome::LOST, 0, "Progress could not be restored."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    engine::Runtime::Reset();
    fs::remove_all(dir);
    PrepareSaves(c.damageSave, c.damageBackup);
    Start();
    EXPECT_EQ(engine::Prefs::file().loadOutcome(), c.outcome);
    EXPECT_EQ(engine::Prefs::file().GetInt("level_progress"), c.progress);
    engine::Runtime::StepFrames(2);  // the level has loaded over the start
    const engine::Text* notice = Notice();
    if (!c.says) {
      EXPECT_EQ(notice, nullptr);
      continue;
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->text.find(c.says), std::string::npos) << notice->text;
    EXPECT_FLOAT_EQ(notice->color.a, 1.0f);
  }
  fs::remove_all(dir);
  engine::Prefs::SetUserDataFolder(dir);
  EXPECT_TRUE(app::SaveNoticeText(engine::Prefs::file().loadOutcome()).empty());  // first launch
}

TEST_F(SaveNoticeTest, TheNoticeFadesInRealTimeAndGoes) {
  PrepareSaves(true, false);
  Start();
  engine::Runtime::StepSeconds(app::SaveNotice::kShownSeconds - 0.5f);
  ASSERT_NE(Notice(), nullptr);
  EXPECT_FLOAT_EQ(Notice()->color.a, 1.0f);
  // Scene changes stop the game's clock; the notice goes on.
  engine::Time::SetTimeScale(0);
  engine::Runtime::StepSeconds(1.0f);
  ASSERT_NE(Notice(), nullptr);
  EXPECT_GT(Notice()->color.a, 0.0f);
  EXPECT_LT(Notice()->color.a, 1.0f);
  engine::Runtime::StepSeconds(app::SaveNotice::kFadeSeconds);
  EXPECT_EQ(Notice(), nullptr);
}

}  // namespace
