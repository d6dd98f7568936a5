// The progress file's save, as a level start makes it when the last level played changes, and
// a level's start (built, up to its first frame) with and without that save, on a data folder
// in the temp directory. Measure as CI runs, e.g. taskset -c 2,3 build-test/bench_progress.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Prefs.h"
#include "game/core/PrefsConfig.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path = fs::temp_directory_path() / "bench_progress";
  Folder() { fs::remove_all(path); }
  ~Folder() { fs::remove_all(path); }
};

void BM_ProgressSave(benchmark::State& state) {
  Folder folder;
  session::SessionOptions options;
  options.dataFolder = folder.path;
  session::Session game(options);
  int level = 0;
  for (auto _ : state) {
    engine::Prefs::file().SetInt(game::PrefsConfig::LAST_LEVEL, 2 + level++ % 2);
    if (!engine::Prefs::file().Save()) state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_ProgressSave)->Unit(benchmark::kMicrosecond);

// Arg 0: the same level again (nothing to save); 1: two levels in turn (each start saves).
void BM_LevelStart(benchmark::State& state) {
  Folder folder;
  session::SessionOptions options;
  options.dataFolder = folder.path;
  session::Session game(options);
  const bool alternate = state.range(0) == 1;
  int n = 0;
  for (auto _ : state) {
    const std::string level = alternate && n++ % 2 ? "2x" : "1x";
    if (!game.StartLevel(level).ok()) state.SkipWithError("the level does not load");
    game.Step();
  }
}
BENCHMARK(BM_LevelStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
