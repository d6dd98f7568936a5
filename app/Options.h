// The command line of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  std::string level;       // empty: the game from its logo
  std::string file;        // a level file anywhere instead
  std::string moves;       // a list of moves (the solutions format) played first
  std::string replay;      // a recording (the solutions file's format) played at a readable pace
  std::string dataDir;     // where saves go; empty: the player's folder in the window, a
                           // scratch folder for headless runs and screenshots
  bool headless = false;   // no window, no GL
  std::string screenshot;  // offscreen frame written as PNG after `frames` frames
  int frames = -1;         // -1: run until quit (headless: 600)
  int width = 1280, height = 720;
  std::optional<uint64_t> seed;  // unset: random in the window, 1 otherwise
  bool fps = false;              // the frame counter in a corner
  bool timings = false;          // start-up's phases to stderr once the first frame is out
  bool help = false;
  std::string error;  // set when the command line is wrong
};

Options ParseOptions(int argc, const char* const* argv);
std::string UsageText();

}  // namespace app
