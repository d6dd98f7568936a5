// The standard library's platform keeps the platform contract, and the engine reaches files,
// log output and native services only through the current world's platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/DataFile.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "tests/engine/PlatformContract.h"

namespace {

namespace fs = std::filesystem;

using PlatformTest = platform_contract::FolderTest;

TEST_F(PlatformTest, StdPlatformReadsOnlyRegularFilesWithinTheSize) {
  platform_contract::ReadsOnlyRegularFilesWithinTheSize(engine::StdPlatform(), dir);
}

TEST_F(PlatformTest, StdPlatformWritesAtomicallyAndAFailedWriteKeepsTheOldFile) {
  engine::StdPlatform platform;
  platform_contract::HalfWritingPlatform<engine::StdPlatform> failing;
  platform_contract::AtomicWritesKeepTheOldFile(platform, failing, dir);
}

TEST_F(PlatformTest, StdPlatformRemovesAndRenamesOnlyWhatItIsAskedTo) {
  engine::StdPlatform platform;
  platform_contract::RemovesAndRenamesOnlyWhatItIsAskedTo(platform, dir);
}

// Keeps what reaches it.
class RecordingPlatform : public engine::StdPlatform {
 public:
  using StdPlatform::StdPlatform;
  // The base method is const, so the list filled here has to be mutable. The read still goes on to
  // the disk, which gives callers real results such as MISSING.
  engine::DataFileStatus ReadFile(const fs::path& path, size_t maxBytes,
                                  std::string& out) const override {
    reads.push_back(path);
    return StdPlatform::ReadFile(path, maxBytes, out);
  }
  // Kept here and not passed on to the base class. The level is dropped, so the test compares the
  // text alone.
  void WriteLog(engine::LogLevel, std::string_view line) override { lines.emplace_back(line); }
  // Does not call the base class, whose answer to this request is a line of log. That line would
  // land in lines and break the exact comparison in the test below.
  void RequestReview() override { ++reviews; }

  mutable std::vector<fs::path> reads;
  std::vector<std::string> lines;
  int reviews = 0;
};

TEST_F(PlatformTest, TheEngineGoesThroughTheCurrentWorldsPlatform) {
  auto platform = std::make_shared<RecordingPlatform>(dir / "data");
  std::unique_ptr<engine::World> world = engine::World::Create();
  world->SetPlatform(platform);
  {
    // The static calls in this block name no world, so the scope is what leads them to this
    // platform. It has to close before the last checks, which need the world that was current
    // before it.
    engine::WorldScope scope(*world);
    std::string text;
    EXPECT_EQ(engine::ReadDataFile(dir / "none.json", 100, text), engine::DataFileStatus::MISSING);
    engine::Log::Warning("heard by the platform");
    engine::Log::Info("not verbose: dropped");
    engine::NativeServices::RequestReview();
    EXPECT_EQ(engine::Prefs::PlayerDataFolder(), dir / "data");
    EXPECT_EQ(engine::Prefs::file().path(), dir / "data" / "saveData.txt");
    engine::Prefs::file().SetInt("level_progress", 3);
    EXPECT_TRUE(engine::Prefs::file().Save());
  }
  // An ASSERT, because front() on an empty vector is undefined and the test must stop first.
  ASSERT_FALSE(platform->reads.empty());
  // Only the first path is pinned, as opening the preferences may read files of its own
  // afterwards.
  EXPECT_EQ(platform->reads.front(), dir / "none.json");
  // Comparing the whole list also shows that the Info line was dropped.
  EXPECT_EQ(platform->lines, std::vector<std::string>{"heard by the platform"});
  EXPECT_EQ(platform->reviews, 1);
  // The save went through the platform's atomic write, into its data folder.
  EXPECT_TRUE(fs::is_regular_file(dir / "data" / "saveData.txt"));
  // Another world is on the default platform: none of it reached this one.
  engine::Log::Warning("on the default platform");
  EXPECT_EQ(platform->lines.size(), 1u);
  EXPECT_NE(engine::World::Current().sharedPlatform(), platform);
}

TEST_F(PlatformTest, TheDefaultPlatformNeverSavesInThePlayersFolder) {
  std::unique_ptr<engine::World> world = engine::World::Create();
  const fs::path folder = world->platform().DataFolder();
  EXPECT_EQ(folder.filename(), "tilefold");
  // With an error_code a failing lookup of the temp folder ends in a failed check and not in an
  // exception.
  std::error_code ec;
  EXPECT_EQ(folder.parent_path(), fs::temp_directory_path(ec));
  // Asked to review, the standard library's platform writes one line of log.
  std::vector<std::string> lines;
  engine::WorldScope scope(*world);
  engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  engine::NativeServices::RequestReview();
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
