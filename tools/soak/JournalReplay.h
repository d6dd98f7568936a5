// Whether an episode's journal, played on a fresh session of the same level, reaches the
// boards the episode reached: the moves written down for the player's actions must say what
// the player did.
//
//   std::vector<soak::JournalPoint> points;  // the episode's boards at rest, with their journal
//   const soak::JournalReplayResult r = soak::ReplayJournal(script, points);
//   if (r.outcome != soak::JournalOutcome::SAME) std::cout << r.Describe(script);
#pragma once

#include <string>
#include <vector>

#include "session/Move.h"
#include "tools/soak/SoakScript.h"

namespace soak {

// A board the episode reached at rest (or its finish), and the journal that led to it.
struct JournalPoint {
  session::MoveList journal;
  std::string key;        // the board's state key; empty when the level had finished
  bool finished = false;  // the level passed its finish test here
};

enum class JournalOutcome {
  SAME,             // every board was reached again
  FINISHED_SOONER,  // the replay finished before the journal's end (a drag passed a finish)
  MOVE_FAILED,      // a move could not be played as written
  DIFFER,           // a board was not reached again
  NOT_LOADED,
};

struct JournalReplayResult {
  JournalOutcome outcome = JournalOutcome::SAME;
  session::MoveList journal;  // the whole journal played
  int move = -1;              // index of the move after which the boards part, or that failed
  int actionFirst = -1;       // where they part: the first move of the action written last
  std::string error;          // why the move failed or the level did not load
  std::string expected, got;  // the two boards' keys where they part
  // What happened, the level and journal, ready to print.
  std::string Describe(const SoakScript& script) const;
};

// Plays the last point's journal from the level's start (the script's level and seed) and
// compares the board with each point once its journal has been played, from the last point
// where the journal went back (an undo, a restart) on.
JournalReplayResult ReplayJournal(const SoakScript& script,
                                  const std::vector<JournalPoint>& points);

const char* OutcomeName(JournalOutcome outcome);

}  // namespace soak
