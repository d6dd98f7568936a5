/*
 * Runs a level for a set number of frames with no window, then saves, prints the board and turns
 * the outcome into an exit code.
 */
#include "session/HeadlessRun.h"

#include <ostream>

#include "session/ReplayPlayer.h"

namespace session {

int RunHeadless(const HeadlessRun& run, std::ostream& out, std::ostream& err) {
  SessionOptions options;
  options.seed = run.seed;
  options.width = run.width;
  options.height = run.height;
  options.dataFolder = run.dataFolder;
  Session game(options);
  std::string error;
  if (!Open(game, run.opening, error)) {
    err << error << "\n";
    // Opening can fail before there is a manager, and the board is printed only when one exists.
    if (game.Manager()) err << game.StateSummary();
    return 1;
  }
  int ran = 0;
  for (; ran < run.frames && !game.QuitRequested(); ++ran) game.Step();
  // Saved before the replay is judged, so a run that returns 1 for its moves still leaves its
  // saves.
  const bool saved = game.Save();
  out << game.StateSummary() << "ran " << game.levelName() << " for " << ran
      << " frames; levels finished: " << game.levelsFinished() << "\n";
  if (!saved) err << "the saves could not be written to " << game.dataFolder().string() << "\n";
  if (const ReplayPlayer* replay = game.replay()) {
    if (!replay->error().empty()) {
      err << "replay: " << replay->error() << "\n";
      return 1;
    }
    if (!replay->done()) {
      err << "replay: " << replay->played() << " moves played in " << ran << " frames, not all\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace session
