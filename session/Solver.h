// Shortest solutions by breadth-first search over the actions a player can take (drags of a
// group along each axis of its face, clicks on rotators, buttons and characters), played
// through a session's real input path at the instant pace and told apart by the state key.
// Boards are reached by restoring their parent's snapshot and playing one more move, so the
// search never holds a second copy of the rules.
//
//   session::Session game;
//   game.StartLevel("10x");
//   game.WaitUntilPlayable();
//   session::SolveResult r = session::Solve(game);  // from the board shown now
//   if (r.status == session::SolveStatus::SOLVED) r.solution.front();  // a hint
//
// The board is left as it was found. The same board gives the same answer.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "session/Move.h"

namespace session {

class Session;

struct SolveLimits {
  // Distinct boards kept; the search stops with STATE_LIMIT beyond them (memory stays
  // bounded: a board costs a few dozen bytes, and at most `maxHeldBoards` snapshots are kept).
  int maxStates = 300000;
  double maxSeconds = 120;
  // No solution within this many actions is an answer too: UNSOLVABLE within the bound.
  int maxDepth = 60;
  // The longest drag tried, in cells; a longer one is tried only while it goes further.
  int maxCells = 4;
  // Snapshots kept for boards waiting to be expanded; the others are rebuilt from the start
  // by their moves.
  int maxHeldBoards = 4000;
  // Set from another thread to end the search early (it then stops as at the time limit).
  const std::atomic<bool>* stop = nullptr;
};

enum class SolveStatus {
  SOLVED,       // `solution` is a shortest one
  UNSOLVABLE,   // every board reachable (within maxDepth actions) tried: no finish
  STATE_LIMIT,  // stopped at maxStates distinct boards
  TIME_LIMIT,   // stopped at maxSeconds
  FAILED,       // no level in play, or a board could not be restored
};

struct SolveResult {
  SolveStatus status = SolveStatus::FAILED;
  MoveList solution;
  int statesSeen = 0;
  // Every board up to this many actions away was expanded.
  int depthSearched = 0;
  int64_t movesPlayed = 0;
  double seconds = 0;
  std::string message;  // one line for a person: what was found or why the search stopped
  bool solved() const { return status == SolveStatus::SOLVED; }
};

SolveResult Solve(Session& session, const SolveLimits& limits = {});

class SolverSearch;

// The same search in slices, where there is no thread to give it (the browser): each Advance
// plays a few more moves, and between the calls the session is left wherever the search is,
// so it must be a session of the search's own. The session's undo chain is paused meanwhile.
//
//   session::SolveInSteps search(ownSession);
//   while (!search.Advance(8)) {}  // one slice a frame
//   search.result();
class SolveInSteps {
 public:
  SolveInSteps(Session& session, const SolveLimits& limits = {});
  ~SolveInSteps();
  SolveInSteps(const SolveInSteps&) = delete;
  SolveInSteps& operator=(const SolveInSteps&) = delete;

  // Plays at most `moves` more moves, for at most `seconds`; true once the search has ended.
  bool Advance(int64_t moves, double seconds = std::numeric_limits<double>::infinity());
  bool done() const;
  const SolveResult& result() const;

 private:
  std::unique_ptr<SolverSearch> search_;
};

const char* SolveStatusName(SolveStatus status);

}  // namespace session
