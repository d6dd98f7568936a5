// Proves every level of the play order can be solved: replays its stored solution
// (levels/solutions.json) as a player would and checks that the level finishes; with
// --shortest, that no shorter solution exists. --search prints a shortest solution for a
// designer, in the solutions file's format.
//   verify_levels [--levels DIR] [--level NAME]... [--solutions PATH] [--shortest] [--jobs N]
//   verify_levels --replay RECORDING [--level NAME]...
//   verify_levels --search NAME [--states N] [--seconds S] [--cells N] [--depth N]
//   verify_levels --dead-ends NAME [--states N]
//   verify_levels --table        (docs/level_table.md)
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "content/LevelLoader.h"
#include "content/SceneChain.h"
#include "engine/World.h"
#include "session/LevelTable.h"
#include "session/LevelVerifier.h"
#include "session/Solver.h"

namespace {

void Usage() {
  std::cout
      << "usage: verify_levels [--levels DIR] [--level NAME]... [--solutions PATH] [--shortest]\n"
         "                     [--jobs N] [--verbose] [--trace]\n"
         "       verify_levels --search NAME [--states N] [--seconds S] [--cells N] [--depth N]\n"
         "       verify_levels --dead-ends NAME [--states N]\n"
         "       verify_levels --replay RECORDING [--level NAME]...\n"
         "       verify_levels --table\n"
         "  --level NAME      verify only these levels (default: every level of the play order)\n"
         "  --levels DIR      the levels folder with its levels.json (default: the shipped one)\n"
         "  --solutions PATH  the solutions file (default: solutions.json in the levels folder)\n"
         "  --shortest        also prove each stored solution shortest with the solver\n"
         "  --jobs N          levels checked side by side (default: the cores, at most 8)\n"
         "  --verbose         print the board of a level that fails\n"
         "  --trace           print the board after every action\n"
         "  --replay FILE     play a recording (the solutions file's format, as the game saves\n"
         "                    in its data folder's recordings) and say whether it finishes\n"
         "  --search NAME     find a shortest solution and print it in the solutions format\n"
         "  --states N        the solver stops after this many distinct boards (default 300000)\n"
         "  --seconds S       the solver stops after this long per level (default 120)\n"
         "  --cells N         longest drag the solver tries, in cells (default 4)\n"
         "  --depth N         no solution within this many actions counts as none (default 60)\n"
         "  --dead-ends NAME  visit every board the level can reach (at most --states, default\n"
         "                    20000) and count those from which it cannot be finished\n"
         "  --table           print the play order's table of mechanics and solution lengths\n"
         "                    (docs/level_table.md)\n"
         "Exit code 0 when every level is solved, 1 when one is not, 2 on bad arguments.\n";
}

// Writes `out` only on success, so a default survives a bad value. strtol returns the limit of
// long on overflow, which the range test then refuses. `high` must fit an int for the cast to
// hold.
bool ParseCount(const char* text, long low, long high, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

// Returns the process exit code: 0 with a solution printed, 1 without. The solver's message is
// printed either way.
int Search(const std::string& level, const session::SolveLimits& limits) {
  const session::SolveResult r = session::SearchSolution(level, limits);
  std::cout << "search " << level << ": " << r.message << ", " << Seconds(r.seconds) << "\n";
  if (!r.solved()) return 1;
  // Ready to paste into the solutions file.
  std::cout << "  \"" << level << "\": [\n";
  // JSON allows no comma after the last element, so the last action goes without one.
  for (size_t i = 0; i < r.solution.size(); ++i)
    std::cout << "    " << r.solution[i].ToString() << (i + 1 < r.solution.size() ? "," : "")
              << "\n";
  std::cout << "  ]\n";
  return 0;
}

// Exit code 0 when every board the level reaches can still be finished.
int DeadEnds(const std::string& level, int maxBoards) {
  const session::ExploreResult r = session::ExploreLevel(level, maxBoards);
  std::cout << "dead ends " << level << ": " << r.message << ", " << Seconds(r.seconds) << "\n";
  if (!r.toDeadEnd.empty()) std::cout << "  the nearest:\n" << session::MoveListText(r.toDeadEnd);
  // An exploration that stopped early proves nothing about the boards it did not visit, so it
  // returns 1 even when it met no dead end.
  return r.complete && r.deadEnds == 0 ? 0 : 1;
}

// The stored solution is as short as the solver's shortest.
bool ProveShortest(const std::string& level, const session::Solution& stored,
                   const session::SolveLimits& limits, std::ostream& out) {
  // A copy, because the limits are shared by all the workers and the depth differs from level to
  // level.
  session::SolveLimits bounded = limits;
  // Nothing longer than the stored solution needs looking at.
  bounded.maxDepth = static_cast<int>(stored.size());
  const session::SolveResult r = session::SearchSolution(level, bounded);
  // With 5 stored actions the search goes no deeper than 5. A result of 5 passes here; a result of
  // 4 is reported below as a failure, with the shorter list.
  if (r.solved() && r.solution.size() == stored.size()) {
    out << "     " << level << ": shortest, " << r.message << ", " << Seconds(r.seconds) << "\n";
    return true;
  }
  if (r.solved()) {
    out << "FAIL " << level << ": the stored solution has " << stored.size()
        << " actions, the solver finds " << r.solution.size() << ":\n"
        << session::MoveListText(r.solution);
  } else {
    // The solver came back without a solution. Whatever stopped it, a level left unproven counts
    // as failed.
    out << "FAIL " << level << ": not proven shortest: " << r.message << "\n";
  }
  return false;
}

// One level: its stored solution replayed and, with `shortest`, proven shortest; the lines it
// prints are kept so that levels checked side by side print in order.
struct LevelReport {
  bool ok = false;
  std::string text;
};

// main fills this by position as {trace, verbose, shortest, limits}. Swapping the three flags here
// would still compile and mix them up there.
struct CheckOptions {
  bool trace = false, verbose = false, shortest = false;
  session::SolveLimits limits;
};

// Runs on several threads at once. It only reads `solutions`, with find because operator[] would
// insert, and it collects its output in the report instead of printing it.
LevelReport CheckLevel(const std::string& level,
                       const std::map<std::string, session::Solution>& solutions,
                       const CheckOptions& o) {
  std::ostringstream out;
  auto it = solutions.find(level);
  if (it == solutions.end()) return {false, "FAIL " + level + ": no stored solution\n"};
  const session::VerifyResult r = session::VerifyLevel(level, it->second, o.trace);
  out << (r.ok ? "ok   " : "FAIL ") << level << ": " << r.message << "\n";
  // With trace the final board is added for a level that passed as well; verbose adds it only on
  // failure.
  if ((o.verbose && !r.ok) || o.trace) out << r.finalState;
  // The solver runs only for a level whose replay succeeded. This comes before out.str() because
  // ProveShortest adds its lines to `out`.
  const bool ok = r.ok && (!o.shortest || ProveShortest(level, it->second, o.limits, out));
  return {ok, out.str()};
}

// Each level in a world of its own, `jobs` at a time.
std::vector<LevelReport> CheckLevels(const std::vector<std::string>& levels,
                                     const std::map<std::string, session::Solution>& solutions,
                                     const CheckOptions& o, int jobs) {
  // Sized before any thread starts and never resized, so each worker can write its own slot
  // without a lock. The slots keep the order of `levels`, whichever worker finishes first.
  std::vector<LevelReport> reports(levels.size());
  // Read on the calling thread, before a worker enters its own world. Each worker sets it again
  // there, so the folder given with --levels applies to all of them.
  const std::filesystem::path folder = content::LevelsFolder();
  // Shared by the workers; each increment hands out an index once. With 3 levels and 2 workers, 0,
  // 1 and 2 go to whoever is free, and then each worker draws a number of 3 or more and stops.
  std::atomic<size_t> next{0};
  auto work = [&] {
    // Declared before the scope that refers to it, so the scope ends first and the world is
    // destroyed after it.
    std::unique_ptr<engine::World> world = engine::World::Create();
    engine::WorldScope scope(*world);
    content::SetLevelsFolder(folder);
    for (size_t i = next++; i < levels.size(); i = next++)
      reports[i] = CheckLevel(levels[i], solutions, o);
  };
  std::vector<std::thread> threads;
#ifndef __EMSCRIPTEN__  // the wasm build has no threads: this one checks them all
  // Starts at 1 because the calling thread works too. With 8 jobs and 3 levels, two threads are
  // started, one worker for each level.
  for (int j = 1; j < jobs && static_cast<size_t>(j) < levels.size(); ++j) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones running check the rest
    }
  }
#else
  (void)jobs;
#endif
  // The calling thread takes its share, so every level is checked even if no thread could be
  // started.
  work();
  // The workers use this function's locals by reference, so they must all end before it returns.
  // Destroying a thread that was not joined would also terminate the program.
  for (std::thread& t : threads) t.join();
  return reports;
}

// Plays a recording's levels (or the ones named) headless, as a player would, and says
// whether each finished on its last action.
int Replay(const std::string& path, const std::vector<std::string>& only) {
  std::map<std::string, session::Solution> recorded;
  std::string error;
  if (!session::ReadSolutionsFile(path, recorded, error)) {
    std::cout << "FAIL recording: " << error << "\n";
    return 1;
  }
  int failed = 0, played = 0;
  for (const auto& [level, moves] : recorded) {
    // An empty `only` means every level of the recording.
    if (!only.empty() && std::find(only.begin(), only.end(), level) == only.end()) continue;
    ++played;
    const session::VerifyResult r = session::VerifyLevel(level, moves);
    std::cout << (r.ok ? "finished " : "FAIL ") << level << ": " << r.message << "\n";
    failed += r.ok ? 0 : 1;
  }
  // Without this, a recording with none of the wanted levels would return 0 as if all had
  // finished.
  if (played == 0) {
    std::cout << "FAIL recording: no level of it to play\n";
    return 1;
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace

// The arguments are read in full before any work starts, then one mode runs. If several are given,
// the first of table, search, dead ends and replay wins, and verification is what remains. The
// number of jobs is clamped to at least 1 because hardware_concurrency may return 0.
int main(int argc, char** argv) {
  std::vector<std::string> only;
  std::string solutionsPath, search, deadEnds, replayPath;
  session::SolveLimits limits;
  bool verbose = false, trace = false, shortest = false, table = false, explicitStates = false;
  // Levels side by side, one world each: the cores, at most eight.
  int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // False for the last argument, so an option there without its value falls through to the
    // unknown argument branch. Otherwise the next argument is taken as the value, whatever it
    // looks like.
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (arg == "--level" && hasValue) {
      only.push_back(argv[++i]);
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--verbose" || arg == "-v") {
      verbose = true;
    } else if (arg == "--solutions" && hasValue) {
      solutionsPath = argv[++i];
    } else if (arg == "--replay" && hasValue) {
      replayPath = argv[++i];
    } else if (arg == "--levels" && hasValue) {
      // Takes effect at once, ahead of every mode, so it does not matter where it stands among the
      // options.
      content::SetLevelsFolder(argv[++i]);
    } else if (arg == "--search" && hasValue) {
      search = argv[++i];
    } else if (arg == "--dead-ends" && hasValue) {
      deadEnds = argv[++i];
    } else if (arg == "--table") {
      table = true;
    } else if (arg == "--shortest") {
      shortest = true;
    } else if (arg == "--jobs" && hasValue) {
      if (!ParseCount(argv[++i], 1, 64, jobs)) {
        std::cerr << "verify_levels: --jobs needs a whole number from 1 to 64\n";
        return 2;
      }
    } else if ((arg == "--states" || arg == "--budget") && hasValue) {
      // limits.maxStates has a default of its own and cannot show whether a value was given.
      // --dead-ends needs to know, since its default is lower. --budget is another name for
      // --states.
      explicitStates = true;
      if (!ParseCount(argv[++i], 1, 100000000, limits.maxStates)) {
        std::cerr << "verify_levels: " << arg << " needs a whole number from 1 to 100000000\n";
        return 2;
      }
    } else if (arg == "--seconds" && hasValue) {
      int seconds = 0;
      if (!ParseCount(argv[++i], 1, 86400, seconds)) {
        std::cerr << "verify_levels: --seconds needs a whole number from 1 to 86400\n";
        return 2;
      }
      limits.maxSeconds = seconds;
    } else if (arg == "--cells" && hasValue) {
      if (!ParseCount(argv[++i], 1, 16, limits.maxCells)) {
        std::cerr << "verify_levels: --cells needs a whole number from 1 to 16\n";
        return 2;
      }
    } else if (arg == "--depth" && hasValue) {
      if (!ParseCount(argv[++i], 1, 1000, limits.maxDepth)) {
        std::cerr << "verify_levels: --depth needs a whole number from 1 to 1000\n";
        return 2;
      }
    } else {
      std::cerr << "verify_levels: unknown argument " << arg << "\n";
      Usage();
      return 2;
    }
  }
  if (table) {
    std::string text, error;
    if (!session::LevelTableMarkdown(text, error)) {
      std::cerr << "verify_levels: " << error << "\n";
      return 1;
    }
    std::cout << text;
    return 0;
  }
  if (!search.empty()) return Search(search, limits);
  // Uses the number of states only if the command line gave one. Otherwise the limit is 20000
  // boards, not the solver's default.
  if (!deadEnds.empty()) return DeadEnds(deadEnds, explicitStates ? limits.maxStates : 20000);

  if (!replayPath.empty()) return Replay(replayPath, only);

  std::vector<std::string> levels;
  // Read even when --level names the levels, so an unreadable play order ends the run in that case
  // too.
  const content::LoadResult index = content::ReadLevelIndex(levels);
  if (!index.ok()) {
    std::cout << "FAIL play order: " << index.Message() << "\n";
    return 1;
  }
  std::map<std::string, session::Solution> solutions;
  std::string error;
  // The default path is asked for only now, after --levels has been applied.
  if (!session::ReadSolutionsFile(solutionsPath.empty() ? session::SolutionsFilePath()
                                                        : std::filesystem::path(solutionsPath),
                                  solutions, error)) {
    std::cout << "FAIL solutions: " << error << "\n";
    return 1;
  }
  // The named levels replace the play order and are not looked up in it. A name without a stored
  // solution is reported as a failure by CheckLevel.
  if (!only.empty()) levels = only;

  int failed = 0;
  // CheckLevels returns after all the workers are done, so the reports print together at the end,
  // in the order of `levels`.
  for (const LevelReport& r :
       CheckLevels(levels, solutions, {trace, verbose, shortest, limits}, jobs)) {
    std::cout << r.text;
    failed += r.ok ? 0 : 1;
  }
  // Looks the other way round, for stored solutions whose level has left the play order. With
  // --level the list holds just the named levels and every other solution would seem stray, so
  // nothing is reported then.
  for (const auto& [name, solution] : solutions) {
    bool listed = false;
    for (const std::string& level : levels) listed = listed || level == name;
    if (!listed && only.empty()) {
      std::cout << "FAIL " << name << ": a solution for a level not in the play order\n";
      // A stray solution makes the exit code 1 even when each level passed.
      ++failed;
    }
  }
  std::cout << (failed ? std::to_string(failed) + " of the levels failed\n"
                       : "every level solved (" + std::to_string(levels.size()) + ")\n");
  return failed ? 1 : 0;
}
