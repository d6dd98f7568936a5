// The solver on the shipped levels: every level of the play order solved from its start, and
// one hint on the level whose search meets the most boards.
#include "session/Solver.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/SceneChain.h"
#include "session/Session.h"

namespace {

void BM_SolveEveryShippedLevel(benchmark::State& state) {
  std::vector<std::string> levels;
  if (!content::ReadLevelIndex(levels).ok()) {
    state.SkipWithError("no level index");
    return;
  }
  for (auto _ : state) {
    int boards = 0;
    for (const std::string& level : levels) {
      session::Session s;
      if (!s.StartLevel(level).ok() || !s.WaitUntilPlayable()) continue;
      const session::SolveResult r = session::Solve(s);
      if (!r.solved()) state.SkipWithError((level + ": " + r.message).c_str());
      boards += r.statesSeen;
    }
    state.counters["boards"] = boards;
  }
}
BENCHMARK(BM_SolveEveryShippedLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10x from its start: the largest search of the shipped list today.
void BM_HintOnTheLargestLevel(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    session::Session s;
    if (!s.StartLevel("10x").ok() || !s.WaitUntilPlayable()) {
      state.SkipWithError("10x does not start");
      return;
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(s.Hint());
  }
}
BENCHMARK(BM_HintOnTheLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
