// What every platform's files must do, checked on each platform we have (the standard
// library's here, the desktop's in tests/app): reads take regular files within a size only,
// an atomic write that fails leaves the old file whole, removing never takes folders or what
// a link points to.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/Platform.h"

namespace platform_contract {

namespace fs = std::filesystem;
using engine::DataFileStatus;

// A fresh folder of the test's own.
class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("tilefold-platform-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

inline std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline fs::path Write(const fs::path& p, const std::string& content) {
  std::ofstream(p, std::ios::binary) << content;
  return p;
}

inline void ReadsOnlyRegularFilesWithinTheSize(const engine::Platform& platform,
                                               const fs::path& dir) {
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(Write(dir / "small", "{}"), dir / "link");
  struct Case {
    fs::path path;
    size_t max;
    DataFileStatus status;
    std::string content;
  } cases[] = {
      {dir / "small", 2, DataFileStatus::OK, "{}"},
      {dir / "link", 2, DataFileStatus::OK, "{}"},
      {Write(dir / "empty", ""), 2, DataFileStatus::OK, ""},
      {Write(dir / "big", "{} "), 2, DataFileStatus::TOO_LARGE, ""},
      {dir / "none", 10, DataFileStatus::MISSING, ""},
      {dir / "none" / "deeper", 10, DataFileStatus::MISSING, ""},
      {dir / "small" / "deeper", 10, DataFileStatus::MISSING, ""},
      {dir, 10, DataFileStatus::NOT_REGULAR, ""},
      {"/dev/zero", 10, DataFileStatus::NOT_REGULAR, ""},  // would never end
      {fifo, 10, DataFileStatus::NOT_REGULAR, ""},         // would wait for a writer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string out = "stale";
    EXPECT_EQ(platform.ReadFile(c.path, c.max, out), c.status);
    EXPECT_EQ(out, c.content);
  }
}

// A platform whose writes stop half way through the temporary file, as a full disk does.
template <class P>
class HalfWritingPlatform : public P {
 protected:
  bool WriteAndFlush(const fs::path& file, std::string_view content) override {
    P::WriteAndFlush(file, content.substr(0, content.size() / 2));
    return false;
  }
};

// `platform` writes for real; `failing` is the same platform with writes that stop half way.
inline void AtomicWritesKeepTheOldFile(engine::Platform& platform, engine::Platform& failing,
                                       const fs::path& dir) {
  const fs::path folder = dir / "saves" / "deeper";  // made on the first write
  ASSERT_TRUE(platform.WriteFileAtomically(folder, "save.txt", "the first save"));
  ASSERT_TRUE(platform.WriteFileAtomically(folder, "save.txt", "the second save"));
  EXPECT_EQ(Contents(folder / "save.txt"), "the second save");
  EXPECT_FALSE(fs::exists(folder / "save.txt.tmp"));

  struct Failure {
    const char* what;
    engine::Platform& platform;
    fs::path folder;
    std::string name;
  } failures[] = {
      {"the write stops half way", failing, folder, "save.txt"},
      {"the temporary file cannot be made", platform, folder, "blocked.txt"},
      {"the folder cannot be made", platform, folder / "save.txt", "inner.txt"},
  };
  fs::create_directories(folder / "blocked.txt.tmp");
  Write(folder / "blocked.txt", "blocked before");
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    const fs::path target = f.folder / f.name;
    const std::string before = fs::is_regular_file(target) ? Contents(target) : "";
    EXPECT_FALSE(f.platform.WriteFileAtomically(f.folder, f.name, "a new save"));
    EXPECT_EQ(fs::is_regular_file(target) ? Contents(target) : "", before);
    EXPECT_FALSE(fs::is_regular_file(f.folder / (f.name + ".tmp")));
  }
  EXPECT_EQ(Contents(folder / "save.txt"), "the second save");
}

inline void RemovesAndRenamesOnlyWhatItIsAskedTo(engine::Platform& platform, const fs::path& dir) {
  const fs::path file = Write(dir / "file", "x");
  fs::create_directories(dir / "folder");
  fs::create_symlink(file, dir / "link");
  EXPECT_FALSE(platform.RemoveFile(dir / "folder"));
  EXPECT_FALSE(platform.RemoveFile(dir / "link"));
  EXPECT_FALSE(platform.RemoveFile(dir / "none"));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_TRUE(fs::is_regular_file(file));

  EXPECT_TRUE(platform.Exists(dir / "link"));
  EXPECT_TRUE(platform.RenameFile(file, dir / "moved"));
  EXPECT_FALSE(platform.Exists(file));
  EXPECT_TRUE(platform.Exists(dir / "link"));  // dangling now, but there
  EXPECT_FALSE(platform.RenameFile(file, dir / "again"));
  EXPECT_TRUE(platform.RemoveFile(dir / "moved"));
  EXPECT_FALSE(platform.Exists(dir / "moved"));
}

}  // namespace platform_contract
