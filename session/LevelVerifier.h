// Proves that levels can be solved: plays a stored solution on a level as a player would
// (Session::Apply: press on a tile, drag over frames, release; clicks) and checks that the
// level finishes. A breadth-first search over the same moves finds short solutions while
// designing. The solutions file is described in docs/solutions.md.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "session/Move.h"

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

struct SearchResult {
  bool found = false;
  bool budgetExhausted = false;
  Solution solution;
  int statesSeen = 0;
  std::string message;
};

// Shortest solution by breadth-first search over CandidateMoves (session/Targets.h: drags of every
// movable group along each axis of its face, 1 to `maxCells` cells, and clicks on rotators,
// buttons and characters), each board reached from its parent's snapshot. Boards are told apart
// by their state key. Stops after `stateBudget` distinct boards. Deterministic: the same level
// gives the same answer, and the answer is replayed from the level's start before it is given.
SearchResult SearchSolution(const std::string& level, int stateBudget = 2000, int maxCells = 3);

}  // namespace session
