// The command line of the game.
#pragma once

#include <string>

namespace app {

struct Options {
  std::string level;       // empty: the first level
  bool headless = false;   // no window, no GL
  std::string screenshot;  // offscreen frame written as PNG after `frames` frames
  int frames = -1;         // -1: run until quit (headless: 600)
  int width = 1280, height = 720;
  bool help = false;
  std::string error;  // set when the command line is wrong
};

Options ParseOptions(int argc, const char* const* argv);
std::string UsageText();

}  // namespace app
