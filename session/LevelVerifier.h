// Proves that levels can be solved: plays a stored solution on a level as a player would
// (Session::Apply: press on a tile, drag over frames, release; clicks) and checks that the
// level finishes. The solver finds shortest solutions while designing and proves the stored
// ones shortest. The solutions file is described in docs/solutions.md.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "session/Explore.h"
#include "session/Move.h"
#include "session/Solver.h"

namespace session {

using Solution = MoveList;

// levels/solutions.json: {"<level>": [move, ...], ...}. False and `error` on a bad file.
bool ParseSolutions(const std::string& text, std::map<std::string, Solution>& out,
                    std::string& error);
bool ReadSolutionsFile(const std::filesystem::path& path, std::map<std::string, Solution>& out,
                       std::string& error);
// The shipped solutions file, next to the levels.
std::filesystem::path SolutionsFilePath();

struct VerifyResult {
  bool ok = false;
  std::string message;  // why it failed, or a short note when it passed
  int actionsPlayed = 0;
  std::string finalState;  // the board when it stopped (Session::StateSummary)
};

// Loads the level through the scene chain, checks it is not solved at the start, plays the
// moves and checks that the level finishes on the last one (not earlier).
// With `trace`, `finalState` also holds the board after every move.
VerifyResult VerifyLevel(const std::string& level, const Solution& solution, bool trace = false);

// Loads the level, finds a shortest solution from its start (session/Solver.h) and, when one is
// found, replays it from a fresh start as a player would: a fault of the instant moves or the
// snapshots cannot pass for a solution.
SolveResult SearchSolution(const std::string& level, const SolveLimits& limits = {});

// Loads the level and visits every board it can reach from its start (session/Explore.h).
ExploreResult ExploreLevel(const std::string& level, int maxBoards = 20000);

}  // namespace session
