// The headless runner: a level played without a window for a number of fixed steps, optionally
// after a list of moves, then saved and printed. `tilefold --headless` is this runner.
//
//   session::HeadlessRun run;
//   run.opening.level = "4x";
//   run.opening.moves = "replay.json";  // [{"drag": "Stopper", "dir": "+z"}, ...]
//   run.dataFolder = "/tmp/saves";      // empty: a scratch folder, gone afterwards
//   return session::RunHeadless(run, std::cout, std::cerr);
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>

#include "session/Session.h"

namespace session {

struct HeadlessRun {
  Opening opening;
  int frames = 600;  // fixed steps of 1/60 s after the moves
  uint64_t seed = 1;
  int width = 1080, height = 1920;
  // Saves go here and nowhere else; empty: a scratch folder removed at the end, so a run never
  // touches the player's progress unless it is given the player's folder.
  std::filesystem::path dataFolder;
};

// Prints the board when the run ends; errors go to `err`. Returns the exit code: 0, or 1 when
// the level, the moves file or a move fails.
int RunHeadless(const HeadlessRun& run, std::ostream& out, std::ostream& err);

}  // namespace session
