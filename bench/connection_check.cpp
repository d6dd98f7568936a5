// The full connection check the level manager runs after every action, on generated square
// boards where every place holds a one-tile group: symbols of five shapes, some with a wall on
// an edge, and laser symbols whose beams cross the board. Sides 6, 12, 17 and 32 give 36, 144,
// 289 and 1,024 tiles; the time per tile should stay flat. The laser boards put a laser on
// every other column, each shooting left and right, so that every check also looks along
// every beam. The joiner boards hold a joiner with a picture of two pieces on every place; every
// check searches them all afresh, as after a move (each comparison casts camera rays per node).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "game/core/GameManagerScript.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"

namespace {

std::string Cell(int col, int row) {
  return R"({"cell": [)" + std::to_string(col) + "," + std::to_string(row) + "], ";
}

std::string Tile(int col, int row, int n) {
  const char* types[] = {"CIRCLE", "SQUARE", "X", "HEXA", "SIX"};
  const std::string cell = Cell(col, row);
  std::string type = std::string(R"("symbolType": ")") + types[n % 5] + "\"";
  if ((col + 2 * row) % 9 == 4) {
    // Lasers along the row or the column, alternately: beams reach across empty reach.
    const char* sides = row % 2 == 0 ? R"(["RIGHT", "LEFT"])" : R"(["UP", "DOWN"])";
    return cell + R"("featureType": "SYMBOL_LASERS", "feature": {)" + type + R"(, "lasers": )" +
           sides + "}}";
  }
  std::string walls = n % 7 == 3 ? R"(, "walls": ["UP"])" : "";
  return cell + R"("featureType": "SYMBOLS", "feature": {)" + type + walls + "}}";
}

// A square board with one group per place; `tile` gives each tile's JSON (its cell included),
// or nothing to leave the place empty.
std::string SquareBoard(int side, const std::function<std::string(int, int, int)>& tile) {
  std::string rows, groups;
  int n = 0;
  for (int row = 0; row < side; ++row) {
    if (!rows.empty()) rows += ",";
    rows += "\"" + std::string(static_cast<size_t>(side), '.') + "\"";
    for (int col = 0; col < side; ++col, ++n) {
      const std::string t = tile(col, row, n);
      if (t.empty()) continue;
      if (!groups.empty()) groups += ",";
      groups += R"({"name": "G)" + std::to_string(n) + R"(", "tiles": [)" + t + "]}";
    }
  }
  return R"({"name": "bench_check", "boards": [{"name": "Top", "places": [)" + rows +
         R"(]}], "groups": [)" + groups + "]}";
}

std::string GeneratedBoard(int side) {
  return SquareBoard(side, Tile);
}

std::string SymbolBoard(int side, bool lasers) {
  return SquareBoard(side, [lasers](int col, int row, int n) -> std::string {
    const char* types[] = {"CIRCLE", "SQUARE", "X", "HEXA", "SIX"};
    if (lasers && col % 2 == 1) return "";
    return Cell(col, row) + (lasers
                                 ? R"("featureType": "SYMBOL_LASERS", "feature": {"symbolType": "X",
                    "lasers": ["LEFT", "RIGHT"]}})"
                                 : R"("featureType": "SYMBOLS", "feature": {"symbolType": ")" +
                                       std::string(types[n % 5]) + R"("}})");
  });
}

std::string JoinerBoard(int side) {
  return SquareBoard(side, [](int col, int row, int n) {
    const char* pieces[] = {R"([{"type": "BELKA_SIDE"}, {"type": "DOT_MID"}])",
                            R"([{"type": "BELKA_UKOS"}, {"type": "DOT_TOP", "turn": 180}])",
                            R"([{"type": "CIRCLE_QUARTER_CUT"}, {"type": "DOT_CORNER"}])"};
    return Cell(col, row) + R"("featureType": "SYMBOL_JOINERS", "feature": {"pieces": )" +
           pieces[(n / 2) % 3] + "}}";
  });
}

// With `releaseEveryTile`, every tile lets go of its pairings before each check (untimed), so
// that the check searches everything again. With `nudgeOneTile`, one tile is moved off its place
// and back before each check (untimed): whatever was kept while the board rested is looked at
// again, as in the check after a player's move.
void FullCheck(benchmark::State& state, const std::string& level, bool releaseEveryTile = false,
               bool nudgeOneTile = false) {
  session::PlayHarness play(1);
  content::LoadResult r = play.LoadLevelText(level, "bench_check.json");
  if (!r.ok()) {
    state.SkipWithError(r.Message().c_str());
    return;
  }
  // The board comes to rest first: checks while the intro still moves it would measure the
  // intro's moves too, more or fewer of them as the iteration count goes.
  game::GameManagerScript* manager = play.WaitUntilPlayable() ? play.Manager() : nullptr;
  if (!manager) {
    state.SkipWithError("the level does not become playable");
    return;
  }
  for (auto _ : state) {
    if (releaseEveryTile) {
      state.PauseTiming();
      for (const auto& tile : manager->Tiles) tile->BreakConnectionsOnMove(false);
      manager->tileScriptsToCheckConnections.clear();
      state.ResumeTiming();
    }
    if (nudgeOneTile && !manager->Tiles.empty()) {
      state.PauseTiming();
      engine::Transform& t = manager->Tiles.front()->transform();
      const engine::Vector3 at = t.position();
      t.SetPosition(at + engine::Vector3(0, 0, 1));
      t.SetPosition(at);
      state.ResumeTiming();
    }
    manager->CheckConnections(true);
    // Frames go on between actions; they retire the tweens the check started.
    state.PauseTiming();
    play.Step();
    state.ResumeTiming();
  }
  const double tiles = static_cast<double>(manager->Tiles.size());
  state.counters["tiles"] = tiles;
  state.counters["per_tile"] =
      benchmark::Counter(tiles * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FullCheck(benchmark::State& state) {
  FullCheck(state, GeneratedBoard(static_cast<int>(state.range(0))));
}
void BM_FullCheckAfterMove(benchmark::State& state) {
  FullCheck(state, GeneratedBoard(static_cast<int>(state.range(0))), false, true);
}
void BM_FullCheckLasers(benchmark::State& state) {
  FullCheck(state, SymbolBoard(static_cast<int>(state.range(0)), true));
}

void BM_FullCheckJoiners(benchmark::State& state) {
  FullCheck(state, JoinerBoard(static_cast<int>(state.range(0))), true);
}

BENCHMARK(BM_FullCheck)->Arg(6)->Arg(12)->Arg(17)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullCheckAfterMove)->Arg(6)->Arg(12)->Arg(17)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullCheckLasers)->Arg(6)->Arg(12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullCheckJoiners)->Arg(6)->Arg(12)->Arg(17)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
