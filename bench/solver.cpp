// The solver on the shipped levels: every level of the play order solved from its start, and
// one hint on the level whose search meets the most boards.
#include "session/Solver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "content/SceneChain.h"
#include "session/Session.h"
#include "session/Targets.h"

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

// The browser's search ahead, in slices of the player's frames: 10x after a step off its stored
// way, from the first frame to the one the hint is there. Counters: the frames it takes, the
// mean and the slowest frame (the level started again in the search's world is one).
void BM_FramesWhileTheHintIsSearchedInSlices(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    state.PauseTiming();
    session::SessionOptions options;
    options.hintsAhead = true;
    options.hintsInSlices = true;
    session::Session s(options);
    if (!s.StartLevel("10x").ok() || !s.WaitUntilPlayable()) {
      state.SkipWithError("10x does not start");
      return;
    }
    bool off = false;
    for (const session::Move& m : session::CandidateMoves(1))
      if ((off = s.Apply(m))) break;
    if (!off) {
      state.SkipWithError("no move off the way");
      return;
    }
    state.ResumeTiming();
    int frames = 0;
    double worst = 0, total = 0;
    while (!s.Hint(0).found && frames < 100000) {
      const Clock::time_point t = Clock::now();
      s.Frame(1.0 / 60);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
      worst = std::max(worst, ms);
      total += ms;
      ++frames;
    }
    state.counters["frames"] = frames;
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = frames ? total / frames : 0;
  }
}
BENCHMARK(BM_FramesWhileTheHintIsSearchedInSlices)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
