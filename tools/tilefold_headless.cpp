// Plays a level without a window: loads it, runs frames at 1/60 s and prints the game's state.
//   tilefold_headless [--level NAME] [--file PATH] [--frames N]
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "content/PlayHarness.h"

namespace {

void Usage() {
  std::cout << "usage: tilefold_headless [--level NAME] [--file PATH] [--frames N]\n"
               "  --level NAME  a level of the levels folder (default 1x)\n"
               "  --file PATH   a level file anywhere instead\n"
               "  --frames N    frames of 1/60 s to run (default 120)\n";
}

}  // namespace

// Returns 2 for bad arguments, 1 when the level does not load and 0 once the state is printed.
int main(int argc, char** argv) {
  std::string level = "1x";
  std::string file;
  long frames = 120;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option standing last without its value matches no branch below and ends as an unknown
    // argument.
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (arg == "--level" && hasValue) {
      level = argv[++i];
    } else if (arg == "--file" && hasValue) {
      file = argv[++i];
    } else if (arg == "--frames" && hasValue) {
      char* end = nullptr;
      frames = std::strtol(argv[++i], &end, 10);
      // strtol stops at the first character it cannot use, so "12x" leaves `end` on the "x". A
      // number too large for long comes back as the nearest limit and fails the range test.
      if (!end || *end != '\0' || frames < 0 || frames > 1000000) {
        std::cerr << "tilefold_headless: --frames needs a whole number from 0 to 1000000\n";
        return 2;
      }
    } else {
      std::cerr << "tilefold_headless: unknown argument " << arg << "\n";
      Usage();
      return 2;
    }
  }

  content::PlayHarness play;
  // A file wins over a level name, whichever came first on the command line.
  const content::LoadResult r = file.empty() ? play.LoadLevel(level) : play.LoadLevelFile(file);
  if (!r.ok()) {
    std::cerr << r.Message() << "\n";
    return 1;
  }
  play.Step(static_cast<int>(frames));
  std::cout << play.StateSummary();
  return 0;
}
