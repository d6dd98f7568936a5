// Proves that levels can be solved: replays a stored solution on a level as a player would
// (press on a tile, drag over frames, release; clicks) and checks that the level finishes.
// A breadth-first search over the same actions finds short solutions while designing.
// The solution format is described in docs/solutions.md.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace content {

class PlayHarness;

struct SolutionAction {
  enum class Kind { DRAG, CLICK };
  Kind kind = Kind::DRAG;
  // Whom to press: a group by name (its first tile, for a click its first rotator, button or
  // character), or the tile standing on a cell of a board (`hasCell`).
  std::string group;
  int tileIndex = -1;  // a tile of the named group; -1: the default one
  bool hasCell = false;
  int col = 0, row = 0;
  std::string board;  // for a cell; empty: the level's first board
  // Drags: a world axis ("+x" ... "-z") or a screen direction ("up", "down-right", ...).
  std::string dir;
  int cells = 1;

  // The action as one line of the solutions file.
  std::string ToJson() const;
};

using Solution = std::vector<SolutionAction>;

// Drag directions of the action language: the world axes ("+x" ... "-z") that run along a face
// with this forward vector, and the screen directions ("up", "down-left", ...).
std::vector<std::string> WorldAxesAlong(engine::Vector3 forward);
std::vector<std::string> ScreenDirections();

// One action from its line of the solutions file. False and `error` on a bad one.
bool ParseSolutionAction(const std::string& text, SolutionAction& out, std::string& error);

// Plays one action on the level `play` holds, exactly as the verifier does, and waits until it
// has ended. False and `error` when it cannot be played as written or changes nothing.
bool PlayAction(PlayHarness& play, const SolutionAction& action, std::string& error);

// levels/solutions.json: {"<level>": [action, ...], ...}. False and `error` on a bad file.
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
  std::string finalState;  // the board when it stopped (PlayHarness::StateSummary)
};

// Loads the level through the scene chain, checks it is not solved at the start, plays the
// actions and checks that the level finishes on the last one (not earlier).
// With `trace`, `finalState` also holds the board after every action.
VerifyResult VerifyLevel(const std::string& level, const Solution& solution, bool trace = false);

struct SearchResult {
  bool found = false;
  bool budgetExhausted = false;
  Solution solution;
  int statesSeen = 0;
  std::string message;
};

// Shortest solution by breadth-first search over drags of every movable group (each axis of
// its face, 1 to `maxCells` cells) and clicks on rotators, buttons and characters. Stops after
// `stateBudget` distinct states. Deterministic: the same level gives the same answer.
SearchResult SearchSolution(const std::string& level, int stateBudget = 2000, int maxCells = 3);

}  // namespace content
