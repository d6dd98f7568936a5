// Proves every level of the play order can be solved: replays its stored solution
// (levels/solutions.json) as a player would and checks that the level finishes.
//   verify_levels [--level NAME]... [--solutions PATH]
//   verify_levels --search NAME [--budget STATES] [--cells N]
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "content/SceneChain.h"
#include "session/LevelVerifier.h"

namespace {

void Usage() {
  std::cout
      << "usage: verify_levels [--level NAME]... [--solutions PATH] [--verbose] [--trace]\n"
         "       verify_levels --search NAME [--budget STATES] [--cells N]\n"
         "  --level NAME      verify only these levels (default: every level of the play order)\n"
         "  --solutions PATH  the solutions file (default: solutions.json in the levels folder)\n"
         "  --verbose         print the board of a level that fails\n"
         "  --trace           print the board after every action\n"
         "  --search NAME     find a shortest solution by breadth-first search and print it\n"
         "  --budget STATES   stop the search after this many distinct boards (default 2000)\n"
         "  --cells N         longest drag the search tries, in cells (default 3)\n"
         "Exit code 0 when every level is solved, 1 when one is not, 2 on bad arguments.\n";
}

bool ParseCount(const char* text, long low, long high, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end && *end == '\0' && out >= low && out <= high;
}

int Search(const std::string& level, long budget, long cells) {
  const session::SearchResult r =
      session::SearchSolution(level, static_cast<int>(budget), static_cast<int>(cells));
  if (!r.found) {
    std::cout << "search " << level << ": " << r.message << "\n";
    return 1;
  }
  std::cout << "search " << level << ": " << r.solution.size() << " actions, " << r.message << "\n";
  std::cout << "  \"" << level << "\": [\n";
  for (size_t i = 0; i < r.solution.size(); ++i)
    std::cout << "    " << r.solution[i].ToString() << (i + 1 < r.solution.size() ? "," : "")
              << "\n";
  std::cout << "  ]\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> only;
  std::string solutionsPath, search;
  long budget = 2000, cells = 3;
  bool verbose = false, trace = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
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
    } else if (arg == "--search" && hasValue) {
      search = argv[++i];
    } else if (arg == "--budget" && hasValue) {
      if (!ParseCount(argv[++i], 1, 10000000, budget)) {
        std::cerr << "verify_levels: --budget needs a whole number from 1 to 10000000\n";
        return 2;
      }
    } else if (arg == "--cells" && hasValue) {
      if (!ParseCount(argv[++i], 1, 16, cells)) {
        std::cerr << "verify_levels: --cells needs a whole number from 1 to 16\n";
        return 2;
      }
    } else {
      std::cerr << "verify_levels: unknown argument " << arg << "\n";
      Usage();
      return 2;
    }
  }
  if (!search.empty()) return Search(search, budget, cells);

  std::vector<std::string> levels;
  const content::LoadResult index = content::ReadLevelIndex(levels);
  if (!index.ok()) {
    std::cout << "FAIL play order: " << index.Message() << "\n";
    return 1;
  }
  std::map<std::string, session::Solution> solutions;
  std::string error;
  if (!session::ReadSolutionsFile(solutionsPath.empty() ? session::SolutionsFilePath()
                                                        : std::filesystem::path(solutionsPath),
                                  solutions, error)) {
    std::cout << "FAIL solutions: " << error << "\n";
    return 1;
  }
  if (!only.empty()) levels = only;

  int failed = 0;
  for (const std::string& level : levels) {
    auto it = solutions.find(level);
    if (it == solutions.end()) {
      std::cout << "FAIL " << level << ": no stored solution\n";
      ++failed;
      continue;
    }
    const session::VerifyResult r = session::VerifyLevel(level, it->second, trace);
    std::cout << (r.ok ? "ok   " : "FAIL ") << level << ": " << r.message << "\n";
    if ((verbose && !r.ok) || trace) std::cout << r.finalState;
    failed += r.ok ? 0 : 1;
  }
  for (const auto& [name, solution] : solutions) {
    bool listed = false;
    for (const std::string& level : levels) listed = listed || level == name;
    if (!listed && only.empty()) {
      std::cout << "FAIL " << name << ": a solution for a level not in the play order\n";
      ++failed;
    }
  }
  std::cout << (failed ? std::to_string(failed) + " of the levels failed\n"
                       : "every level solved (" + std::to_string(levels.size()) + ")\n");
  return failed ? 1 : 0;
}
