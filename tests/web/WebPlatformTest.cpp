// The browser's platform keeps the platforms' contract and hands every change of a file to the
// page's IndexedDB copy at once, damaged saves put aside included; the saves live in /save.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/web/WebPlatform.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "tests/engine/PlatformContract.h"

namespace {

namespace fs = std::filesystem;
using app::WebPlatform;
using WebPlatformTest = platform_contract::FolderTest;

// A web platform that counts the copies it asks for.
struct CountingPlatform : WebPlatform {
  CountingPlatform() : WebPlatform([this] { ++copies; }) {}
  int copies = 0;
};

TEST_F(WebPlatformTest, KeepsThePlatformsContract) {
  EXPECT_EQ(WebPlatform().DataFolder(), fs::path("/save"));
  WebPlatform platform;
  platform_contract::HalfWritingPlatform<WebPlatform> failing;
  platform_contract::AtomicWritesKeepTheOldFile(platform, failing, dir);
  platform_contract::RemovesAndRenamesOnlyWhatItIsAskedTo(platform, dir);
}

TEST_F(WebPlatformTest, EveryChangeOfAFileIsCopiedAtOnceButNoRead) {
  CountingPlatform web;
  ASSERT_TRUE(web.WriteFileAtomically(dir, "save.txt", "one"));
  EXPECT_EQ(web.copies, 1);
  std::string read;
  EXPECT_EQ(web.ReadFile(dir / "save.txt", 100, read), engine::DataFileStatus::OK);
  EXPECT_TRUE(web.Exists(dir / "save.txt"));
  EXPECT_EQ(web.copies, 1) << "reads change nothing";
  EXPECT_TRUE(web.RenameFile(dir / "save.txt", dir / "moved.txt"));
  EXPECT_FALSE(web.RenameFile(dir / "save.txt", dir / "again.txt"));
  EXPECT_TRUE(web.RemoveFile(dir / "moved.txt"));
  EXPECT_FALSE(web.RemoveFile(dir / "moved.txt"));
  EXPECT_EQ(web.copies, 3);
}

TEST_F(WebPlatformTest, ADamagedSaveIsPutAsideAndTheBackupTakenAsOnTheDesktop) {
  auto web = std::make_shared<CountingPlatform>();
  std::unique_ptr<engine::World> world = engine::World::Create();
  engine::WorldScope scope(*world);
  world->SetPlatform(web);
  engine::Prefs::SetUserDataFolder(dir);
  for (int progress : {4, 5}) {
    engine::Prefs::file().SetInt("level_progress", progress);
    ASSERT_TRUE(engine::Prefs::file().Save());
  }
  const int afterSaves = web->copies;
  EXPECT_GE(afterSaves, 2);
  platform_contract::Write(dir / "saveData.txt", "not a save");
  engine::Prefs::SetUserDataFolder(dir);  // as a reloaded page reads it
  EXPECT_EQ(engine::Prefs::file().loadOutcome(), engine::LoadOutcome::BACKUP);
  EXPECT_EQ(engine::Prefs::file().GetInt("level_progress"), 4);
  EXPECT_FALSE(fs::exists(dir / "saveData.txt"));
  EXPECT_GT(web->copies, afterSaves) << "the damaged file put aside reaches IndexedDB too";
}

}  // namespace
