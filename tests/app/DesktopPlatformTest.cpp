// The desktop's platform keeps the platform contract with the system's own calls, and finds
// the player's folder from the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/DesktopPlatform.h"
#include "tests/engine/PlatformContract.h"

namespace {

namespace fs = std::filesystem;
using app::DesktopPlatform;

using DesktopPlatformTest = platform_contract::FolderTest;

TEST_F(DesktopPlatformTest, ReadsOnlyRegularFilesWithinTheSize) {
  platform_contract::ReadsOnlyRegularFilesWithinTheSize(DesktopPlatform(), dir);
}

TEST_F(DesktopPlatformTest, WritesAtomicallyAndAFailedWriteKeepsTheOldFile) {
  DesktopPlatform platform;
  // Handed over beside the working platform, so the contract can compare a write that succeeds
  // with one that fails in the same folder.
  platform_contract::HalfWritingPlatform<DesktopPlatform> failing;
  platform_contract::AtomicWritesKeepTheOldFile(platform, failing, dir);
}

TEST_F(DesktopPlatformTest, RemovesAndRenamesOnlyWhatItIsAskedTo) {
  DesktopPlatform platform;
  platform_contract::RemovesAndRenamesOnlyWhatItIsAskedTo(platform, dir);
}

// The first variable that is set and not empty wins. TILEFOLD_DATA_DIR is used as it stands, while
// the others get a subfolder appended; with none set, the folder is relative to the working
// directory.
TEST_F(DesktopPlatformTest, ThePlayersFolderFollowsTheEnvironment) {
  struct Case {
    const char* dataDir;
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  const Case cases[] = {
      {"/d/tf", "/x", "/h", "/d/tf"},
      {nullptr, "/x", "/h", "/x/tilefold"},
      {"", "/x", "/h", "/x/tilefold"},
      {nullptr, nullptr, "/h", "/h/.local/share/tilefold"},
      {nullptr, nullptr, nullptr, "./tilefold"},
  };
  // Null removes the variable and "" sets it to empty, two situations the table tests separately.
  auto set = [](const char* name, const char* v) {
    if (v)
      ::setenv(name, v, 1);
    else
      ::unsetenv(name);
  };
  // Copies the value, because later setenv calls may invalidate getenv's pointer. nullopt keeps
  // "unset" apart from "empty" for the restore.
  auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto oldData = keep("TILEFOLD_DATA_DIR"), oldXdg = keep("XDG_DATA_HOME"), oldHome = keep("HOME");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.string());
    set("TILEFOLD_DATA_DIR", c.dataDir);
    set("XDG_DATA_HOME", c.xdg);
    set("HOME", c.home);
    // Non-fatal, so a mismatch still reaches the lines that restore the environment.
    EXPECT_EQ(DesktopPlatform().DataFolder(), c.expected);
  }
  set("TILEFOLD_DATA_DIR", oldData ? oldData->c_str() : nullptr);
  set("XDG_DATA_HOME", oldXdg ? oldXdg->c_str() : nullptr);
  set("HOME", oldHome ? oldHome->c_str() : nullptr);
}

}  // namespace
