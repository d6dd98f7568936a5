// The full connection check the level manager runs after every action, on square boards of
// symbol tiles (every tile searches its neighbours). Sizes: 6 x 6 and 12 x 12 places, every
// place holding a one-tile group. The laser boards put a laser on every other column, each
// shooting left and right, so that every check also looks along every beam.
#include <benchmark/benchmark.h>

#include <string>

#include "game/core/GameManagerScript.h"
#include "session/PlayHarness.h"

namespace {

std::string SymbolBoard(int side, bool lasers) {
  const char* types[] = {"CIRCLE", "SQUARE", "X", "HEXA", "SIX"};
  std::string rows, groups;
  int n = 0;
  for (int row = 0; row < side; ++row) {
    if (!rows.empty()) rows += ",";
    rows += "\"" + std::string(static_cast<size_t>(side), '.') + "\"";
    for (int col = 0; col < side; ++col, ++n) {
      const std::string feature =
          lasers ? R"("featureType": "SYMBOL_LASERS", "feature": {"symbolType": "X",
                    "lasers": ["LEFT", "RIGHT"]})"
                 : R"("featureType": "SYMBOLS", "feature": {"symbolType": ")" +
                       std::string(types[n % 5]) + R"("})";
      if (lasers && col % 2 == 1) continue;
      if (!groups.empty()) groups += ",";
      groups += R"({"name": "G)" + std::to_string(n) + R"(", "tiles": [{"cell": [)" +
                std::to_string(col) + "," + std::to_string(row) + "], " + feature + "}]}";
    }
  }
  return R"({"name": "bench_check", "boards": [{"name": "Top", "places": [)" + rows +
         R"(]}], "groups": [)" + groups + "]}";
}

void FullCheck(benchmark::State& state, bool lasers) {
  const int side = static_cast<int>(state.range(0));
  session::PlayHarness play(1);
  content::LoadResult r = play.LoadLevelText(SymbolBoard(side, lasers), "bench_check.json");
  if (!r.ok()) {
    state.SkipWithError(r.Message().c_str());
    return;
  }
  play.Step(3);  // start and the first full check
  game::GameManagerScript* manager = play.Manager();
  if (!manager) {
    state.SkipWithError("the level has no manager");
    return;
  }
  for (auto _ : state) {
    manager->CheckConnections(true);
    // Frames go on between actions; they retire the tweens the check started.
    state.PauseTiming();
    play.Step();
    state.ResumeTiming();
  }
  state.counters["tiles"] = static_cast<double>(manager->Tiles.size());
}

void BM_FullCheck(benchmark::State& state) {
  FullCheck(state, false);
}
void BM_FullCheckLasers(benchmark::State& state) {
  FullCheck(state, true);
}

BENCHMARK(BM_FullCheck)->Arg(6)->Arg(12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullCheckLasers)->Arg(6)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
