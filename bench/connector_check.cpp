// The full connection check on boards of one large connector network, so that its cost with
// many connector tiles is known: every check re-links every segment end (a camera ray each),
// finds what it touches (a ray each), walks the network and lights it from its end symbols.
// Mesh: a side x side board of crosses (one network with every end linked, many loops), a
// circle on each corner. Chain: a single line winding row by row through the board, a circle
// at each end (the deepest walk). Sides 12, 16 and 24 give 140 to 572 connector tiles.
#include <benchmark/benchmark.h>

#include <string>

#include "game/core/GameManagerScript.h"
#include "game/networks/ConnectorCascadeLine.h"
#include "session/PlayHarness.h"

namespace {

std::string Cell(int col, int row) {
  return R"({"name": "G)" + std::to_string(col) + "_" + std::to_string(row) +
         R"(", "tiles": [{"cell": [)" + std::to_string(col) + "," + std::to_string(row) + R"(], )";
}

std::string Symbol(int col, int row) {
  return Cell(col, row) +
         R"("tileMovingType": "STATIONARY", "featureType": "SYMBOLS", "feature": {"symbolType": "CIRCLE"}}]})";
}

std::string Wire(int col, int row, const char* shape, int turn) {
  return Cell(col, row) +
         R"("featureType": "CONNECTORS", "feature": {"segments": [{"connectorMeshType": ")" +
         shape + R"(", "turn": )" + std::to_string(turn) + "}]}}]}";
}

// Every tile a group of its own, as a level's fixed tiles are.
std::string Board(int side, const std::string& groups) {
  std::string rows;
  for (int row = 0; row < side; ++row)
    rows += (rows.empty() ? "\"" : ",\"") + std::string(static_cast<size_t>(side), '.') + "\"";
  return R"({"name": "bench_connectors", "flags": {"is3D": true}, "boards": [{"name": "Top", "places": [)" +
         rows + R"(]}], "groups": [)" + groups + "]}";
}

std::string Mesh(int side) {
  std::string tiles;
  for (int row = 0; row < side; ++row)
    for (int col = 0; col < side; ++col) {
      const bool corner = (row == 0 || row == side - 1) && (col == 0 || col == side - 1);
      tiles +=
          (tiles.empty() ? "" : ",") + (corner ? Symbol(col, row) : Wire(col, row, "CROSS", 0));
    }
  return Board(side, tiles);
}

// Row 0 runs right from the circle at its left, row 1 back left, and so on; corners turn it
// at the ends of the rows; the second circle ends the last row.
std::string Chain(int side) {
  std::string tiles;
  for (int row = 0; row < side; ++row)
    for (int col = 0; col < side; ++col) {
      const bool rightward = row % 2 == 0;
      const bool last = row == side - 1;
      std::string t;
      if ((row == 0 && col == 0) || (last && col == (rightward ? side - 1 : 0))) {
        t = Symbol(col, row);
      } else if (col == (rightward ? side - 1 : 0) && !last) {
        // Down from the end of the row: a corner from the row's side to the next row.
        t = Wire(col, row, "CORNER", rightward ? 270 : 0);
      } else if (col == (rightward ? 0 : side - 1)) {
        // In from the row above: a corner to this row's run.
        t = Wire(col, row, "CORNER", rightward ? 90 : 180);
      } else {
        t = Wire(col, row, "LINE", 0);
      }
      tiles += (tiles.empty() ? "" : ",") + t;
    }
  return Board(side, tiles);
}

void FullCheck(benchmark::State& state, const std::string& level) {
  session::PlayHarness play(1);
  content::LoadResult r = play.LoadLevelText(level, "bench_connectors.json");
  if (!r.ok()) {
    state.SkipWithError(r.Message().c_str());
    return;
  }
  play.Step(3);  // start and the first full check
  game::GameManagerScript* manager = play.Manager();
  if (!manager || manager->connectorCascadeLines.size() != 1 ||
      !manager->connectorCascadeLines.front()->IsOK) {
    state.SkipWithError("the network does not light as one line");
    return;
  }
  for (auto _ : state) {
    manager->CheckConnections(true);
    state.PauseTiming();
    play.Step();
    state.ResumeTiming();
  }
  const double tiles = static_cast<double>(manager->Tiles.size());
  state.counters["tiles"] = tiles;
  state.counters["groups"] =
      static_cast<double>(manager->connectorCascadeLines.front()->ConnectorGroups.size());
  state.counters["per_tile"] =
      benchmark::Counter(tiles * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ConnectorMesh(benchmark::State& state) {
  FullCheck(state, Mesh(static_cast<int>(state.range(0))));
}
void BM_ConnectorChain(benchmark::State& state) {
  FullCheck(state, Chain(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_ConnectorMesh)->Arg(12)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectorChain)->Arg(12)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
