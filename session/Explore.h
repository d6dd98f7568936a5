// Every board a level can reach, and those from which it can no longer be finished: a
// designer's check that a wrong move never strands the player where undo and restart are not
// at hand. Moves are the solver's (session/Targets.h CandidateMoves), played at the instant
// pace and told apart by the state key.
//
//   session::Session game;
//   game.StartLevel("4x");
//   game.WaitUntilPlayable();
//   session::ExploreResult r = session::Explore(game);
//   if (r.complete && r.deadEnds) r.toDeadEnd;  // the shortest way into one
//
// The board is left as it was found.
#pragma once

#include <cstdint>
#include <string>

#include "session/Move.h"

namespace session {

class Session;

struct ExploreResult {
  bool complete = false;  // every reachable board was visited (within maxBoards)
  int boards = 0;         // distinct unfinished boards, the start included
  int deadEnds = 0;       // boards from which no sequence of moves finishes the level
  MoveList toDeadEnd;     // the shortest way from the start into a dead end
  int64_t movesPlayed = 0;
  double seconds = 0;
  std::string message;  // one line for a person
};

ExploreResult Explore(Session& session, int maxBoards = 20000, int maxCells = 4);

}  // namespace session
