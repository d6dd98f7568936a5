/*
 * Turns the command line into an Options value and holds the help text. Parsing stops at the first
 * problem and leaves a message in error, so the other fields are meaningful only while error is
 * empty. Numbers go through one strict parser, and conflicts between options are checked after the
 * loop, whatever order they came in.
 */
#include "app/Options.h"

#include <cerrno>
#include <cstdlib>

namespace app {

namespace {

bool ParseInt(const char* s, int lo, int hi, int& out) {
  char* end = nullptr;
  // strtol reports overflow only through errno and never clears it, so an old value would look
  // like a failure.
  errno = 0;
  long v = std::strtol(s, &end, 10);
  // Rejects empty text (end == s), trailing characters as in "12a", and values out of range. out
  // is written only on success, so a default survives a bad argument.
  if (errno != 0 || !end || end == s || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseSize(const std::string& s, int& w, int& h) {
  // Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails because
  // "720x2" has trailing text. Each side must be from 16 to 16384.
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  return ParseInt(s.substr(0, x).c_str(), 16, 16384, w) &&
         ParseInt(s.substr(x + 1).c_str(), 16, 16384, h);
}

}  // namespace

Options ParseOptions(int argc, const char* const* argv) {
  Options o;
  for (int i = 1; i < argc && o.error.empty(); ++i) {
    const std::string arg = argv[i];
    // Null when the option is the last argument; needValue turns that into an error message.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // Captures by reference, so a missing value sets o.error directly; the break that follows then
    // leaves the argument loop.
    auto needValue = [&](const char* what) {
      if (value) return true;
      o.error = arg + " needs " + what;
      return false;
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fps") {
      o.fps = true;
    } else if (arg == "--timings") {
      o.timings = true;
    } else if (arg == "--level") {
      if (!needValue("a level name")) break;
      o.level = value;
      // Steps over the value so that the loop does not read it as an option.
      ++i;
    } else if (arg == "--file" || arg == "--moves" || arg == "--replay" || arg == "--data-dir") {
      // These four differ only in the field they fill: the conditional below yields a reference to
      // the chosen string and assigns through it.
      if (!needValue(arg == "--data-dir" ? "a folder" : "a file name")) break;
      (arg == "--file"     ? o.file
       : arg == "--moves"  ? o.moves
       : arg == "--replay" ? o.replay
                           : o.dataDir) = value;
      ++i;
    } else if (arg == "--seed") {
      if (!needValue("a number")) break;
      int seed = 0;
      if (!ParseInt(value, 0, 2147483647, seed))
        o.error = "--seed needs a whole number from 0 to 2147483647";
      // A rejected number still stores 0 here, but error is set by then and tells the caller to
      // ignore it.
      o.seed = static_cast<uint64_t>(seed);
      ++i;
    } else if (arg == "--screenshot") {
      if (!needValue("a file name")) break;
      o.screenshot = value;
      ++i;
    } else if (arg == "--frames") {
      if (!needValue("a number of frames")) break;
      // Negative counts are refused, which keeps the default of -1 free to mean that no count was
      // given.
      if (!ParseInt(value, 0, 10000000, o.frames))
        o.error = "--frames needs a whole number from 0 to 10000000";
      ++i;
    } else if (arg == "--size") {
      if (!needValue("WIDTHxHEIGHT")) break;
      if (!ParseSize(value, o.width, o.height))
        o.error = "--size needs WIDTHxHEIGHT, e.g. 1280x720";
      ++i;
    } else {
      o.error = "unknown argument " + arg;
    }
  }
  // Both checks wait for a clean parse, so an earlier message is not overwritten.
  if (o.error.empty() && o.headless && !o.screenshot.empty())
    o.error = "--headless draws nothing; --screenshot needs the renderer";
  // Only these two clash; --level with --replay is allowed, since there it picks a level within
  // the recording.
  if (o.error.empty() && !o.level.empty() && !o.file.empty())
    o.error = "--level and --file both name the level to play; give one";
  return o;
}

std::string UsageText() {
  // Adjacent literals join into one string. The defaults quoted in it are set elsewhere, in
  // Options and in the run modes, so a change there has to be repeated here.
  return "usage: tilefold [--level NAME | --file LEVEL.json] [--moves MOVES.json]\n"
         "                [--replay RECORDING.json]\n"
         "                [--headless | --screenshot FILE.png] [--frames N] [--size WxH]\n"
         "                [--data-dir DIR] [--seed N] [--fps] [--timings]\n"
         "  --level NAME       open one level of the play order, past the logo and the splash\n"
         "                     (default: the game from its logo to the player's level)\n"
         "  --file LEVEL.json  open a level file anywhere instead\n"
         "  --moves FILE       play these moves first (a list in the solutions format)\n"
         "  --replay FILE      play a recording (the solutions file's format, as the game\n"
         "                     saves in its data folder's recordings) at a readable pace;\n"
         "                     --level picks one of several levels in it\n"
         "  --headless         run without a window (600 frames unless --frames) and print\n"
         "                     the board\n"
         "  --screenshot FILE  render offscreen and write a PNG after --frames frames\n"
         "                     (default 120)\n"
         "  --frames N         frames of 1/60 s to run, then quit\n"
         "  --size WxH         window or screenshot size in pixels (default 1280x720)\n"
         "  --data-dir DIR     save there; by default the window saves the player's progress,\n"
         "                     headless runs and screenshots a scratch folder that goes away\n"
         "  --seed N           the random seed (default: random in the window, else 1)\n"
         "  --fps              show the frame rate and the level's number in a corner\n"
         "  --timings          print how long each phase of the start took, in ms\n"
         "  --help             this text\n"
         "In the window: drag with the mouse or a finger; Escape opens the menu, and with\n"
         "the menu open sends the game to the background; F11 toggles fullscreen.\n";
}

}  // namespace app
