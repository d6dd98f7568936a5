// Move planning at touch-down and one whole move (touch, drag one cell, release with the full
// check) on a board of 10 x 10 places holding 30 groups.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Math.h"
#include "game/core/GameManagerScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"

namespace {

using engine::Vector3;

// Even rows: two pairs each (cols 0-1 and 4-5); odd rows: four singles (cols 1, 3, 6, 8).
// A lone symbol far away keeps the level from finishing.
std::string BoardLevel() {
  std::string groups;
  auto add = [&](const std::string& name, const std::string& tiles) {
    if (!groups.empty()) groups += ",";
    groups += R"({"name": ")" + name + R"(", "board": "Board", "tiles": [)" + tiles + "]}";
  };
  auto cell = [](int c, int r) {
    return R"({"cell": [)" + std::to_string(c) + ", " + std::to_string(r) + "]}";
  };
  for (int r = 0; r < 10; ++r) {
    if (r % 2 == 0) {
      for (int c : {0, 4})
        add("P" + std::to_string(r) + "_" + std::to_string(c), cell(c, r) + "," + cell(c + 1, r));
    } else {
      for (int c : {1, 3, 6, 8}) add("S" + std::to_string(r) + "_" + std::to_string(c), cell(c, r));
    }
  }
  std::string rows;
  for (int r = 0; r < 10; ++r) rows += std::string(r ? "," : "") + R"("..........")";
  return R"({"name": "bench_moves",
    "camera": {"orthographicSize": 6, "rotation": [0, 0, 0], "position": [4.5, -4.5, -50]},
    "boards": [{"name": "Board", "rotation": [0, 0, 0], "places": [)" +
         rows + R"(]}, {"name": "Keep", "position": [50, 50, 0], "rotation": [0, 0, 0],
    "places": ["."]}], "groups": [)" +
         groups +
         R"(, {"name": "Unsolved", "board": "Keep", "tiles": [{"cell": [0, 0],
    "tileMovingType": "STATIONARY", "featureType": "SYMBOLS", "feature": {"symbolType": "CIRCLE"}}]}]})";
}

bool Load(session::PlayHarness& play, benchmark::State& state) {
  const content::LoadResult r = play.LoadLevelText(BoardLevel(), "bench_moves.json");
  if (!r.ok()) {
    state.SkipWithError(r.Message().c_str());
    return false;
  }
  play.Step(2);
  return true;
}

void BM_TouchDownPlanning(benchmark::State& state) {
  session::PlayHarness play;
  if (!Load(play, state)) return;
  // A pair in the middle: straight moves both ways and a swing to plan.
  game::TileGroupScript* group = play.GroupNamed("P4_4");
  for (auto _ : state) {
    group->FindPossibleMovesNew(false);
    benchmark::DoNotOptimize(group->possibleMoveTiles.data());
    state.PauseTiming();
    group->RemoveRotationGhostTiles();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TouchDownPlanning)->Unit(benchmark::kMicrosecond);

void BM_CompleteMove(benchmark::State& state) {
  session::PlayHarness play;
  if (!Load(play, state)) return;
  game::TileGroupScript* group = play.GroupNamed("S1_3");
  float step = 1;
  for (auto _ : state) {
    const Vector3 start = group->Tiles[0]->transform().position();
    play.PressViewport(play.WorldToViewport(start));
    play.MoveViewport(play.WorldToViewport(start));
    play.MoveViewport(play.WorldToViewport(start + Vector3(step, 0, 0)));
    play.StepSeconds(0.35f);
    play.Release();
    // Back and forth, so every iteration moves the same group one cell.
    step = -step;
  }
  state.counters["moved"] = group->Tiles[0]->transform().position().x;
}
BENCHMARK(BM_CompleteMove)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
