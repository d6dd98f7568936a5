// A game killed at any moment while it saves leaves a save that loads: the newest or the one
// before it, never defaults. $TILEFOLD_SAVE_KILLS runs more kills than the suite's few dozen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::FilePreferenceStore;
using engine::LoadOutcome;

// Saves a rising counter for ever, telling the parent each value that reached the disk.
[[noreturn]] void SaveForEver(const fs::path& dir, int ackFd) {
  FilePreferenceStore store(dir);
  int n = store.GetInt("counter");
  for (int i = 0; i < 1000000; ++i) {
    ++n;
    store.SetInt("counter", n);
    store.SetString("pad", std::string(static_cast<size_t>(n % 700), 'x'));  // sizes vary
    if (store.Save() && ::write(ackFd, &n, sizeof n) != sizeof n) break;
  }
  ::_exit(0);
}

TEST(PrefsKillTest, AKillDuringASaveLeavesTheNewestOrTheLastGoodSave) {
  const fs::path dir = fs::path(::testing::TempDir()) /
                       ("tilefold-kill-" + std::to_string(static_cast<long>(::getpid())));
  fs::remove_all(dir);
  const char* env = std::getenv("TILEFOLD_SAVE_KILLS");
  const int kills = env && std::atoi(env) > 0 ? std::atoi(env) : 40;
  std::mt19937 rng(20240612);
  int previous = 0;
  for (int k = 0; k < kills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    int ack[2];
    ASSERT_EQ(::pipe(ack), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ack[0]);
      SaveForEver(dir, ack[1]);
    }
    ::close(ack[1]);
    ::usleep(static_cast<useconds_t>(rng() % 15000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    int last = previous, v = 0;
    while (::read(ack[0], &v, sizeof v) == sizeof v) last = v;
    ::close(ack[0]);

    FilePreferenceStore after(dir);
    const int counter = after.GetInt("counter");
    if (last == 0) {
      EXPECT_NE(after.loadOutcome(), LoadOutcome::LOST);
    } else {
      // The save in flight may or may not have landed; nothing older than the last one told.
      EXPECT_EQ(after.loadOutcome(), LoadOutcome::SAVE);
      EXPECT_GE(counter, last);
      EXPECT_LE(counter, last + 1);
    }
    EXPECT_FALSE(fs::exists(dir / "saveData.txt.tmp"));
    EXPECT_FALSE(fs::exists(dir / "saveData.txt.bak.tmp"));
    previous = counter;
  }
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
  fs::remove_all(dir);
}

}  // namespace
