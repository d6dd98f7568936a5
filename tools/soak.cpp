// A seeded random player over the shipped levels that checks the board after every action,
// and the replay of what it found.
//   soak [--seed N] [--actions N] [--seconds S] [--level NAME]... [--keep-going] [--out DIR]
//   soak --replay FILE [--trace] [--shrink]
//   soak --replay-journals [--seed N] [--actions N] ... (each episode's journal played again)
#include "tools/soak/Soak.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/soak/SoakEpisode.h"

// The sanitizers' hook, called before they end the process; absent from other builds.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

void Usage() {
  std::cout
      << "usage: soak [--seed N] [--actions N] [--seconds S] [--level NAME]... [options]\n"
         "       soak --replay FILE [--trace] [--shrink]\n"
         "  --seed N        the random player's seed (default 1)\n"
         "  --actions N     stop after N actions (default 2000 unless --seconds is given)\n"
         "  --seconds S     stop after S seconds\n"
         "  --level NAME    play only these levels (default: the play order)\n"
         "  --episode N     actions from a level's start before the next level (default 40)\n"
         "  --keep-going    go on after a failure; each kind of failure is shown once\n"
         "  --out DIR       write each reproduction shown to DIR/soak-<n>.txt\n"
         "  --no-shrink     show a failure's whole episode, not the shortest script found\n"
         "  --replay FILE   play a reproduction and show whether the board breaks\n"
         "  --trace         with --replay: every action and the board at its end\n"
         "  --shrink        with --replay: a failing script shortened as far as it still fails\n"
         "  --replay-journals  keep the undo history and journal, play each episode's journal\n"
         "                  on a fresh session of its level and show where the boards part\n"
         "                  (with --replay: that script's journal)\n"
         "  --quiet-journals   with --replay-journals: counts only, no journals\n"
         "Exit code 0 when the board never broke (and every journal replayed reached the same\n"
         "boards or finished sooner), 1 when it did, 2 on bad arguments.\n";
}

// What a crash prints: the episode being played, ready to replay.
std::string crashText;

// Uses write on descriptor 2 instead of std::cerr because it runs inside a signal handler, where
// streams and allocation may not be used. That is why the text is built ahead of time, before each
// action, and only its bytes are sent here.
void WriteCrashText() {
  static const char header[] =
      "\nsoak: the process dies in this episode (replay it with "
      "soak --replay FILE):\n";
  // The length leaves out the array's closing zero byte. A failed write ends the report, since
  // nothing more can be done while the process dies.
  if (write(2, header, sizeof header - 1) < 0) return;
  if (write(2, crashText.data(), crashText.size()) < 0) return;
}

// Putting the default action back before raising the signal again makes the process end by that
// same signal, so a shell or script sees the real cause. Without the reset, the handler would be
// entered again.
extern "C" void OnFatalSignal(int sig) {
  WriteCrashText();
  signal(sig, SIG_DFL);
  raise(sig);
}

// Covers two ways to die: the listed signals, and a sanitizer that ends the process itself. The
// hook is a weak symbol, so its address is null in a build without sanitizers and must be tested
// before the call.
void WatchForCrashes() {
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) signal(sig, OnFatalSignal);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(WriteCrashText);
}

// The whole text must be one number within [low, high]: "12x" and "" are refused, "1e3" is taken
// as 1000. NaN fails both comparisons and is refused too. `out` is written even when the result is
// false, so callers use it only after true.
bool ParseNumber(const char* text, double low, double high, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && end != text && *end == '\0' && out >= low && out <= high;
}

// Returns the process's exit code: 2 when the file cannot be read or parsed, 1 when the level does
// not load, the board breaks or the journal parts, and 0 otherwise.
int Replay(const std::string& path, bool trace, bool shrink, bool journal) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "soak: " << path << " cannot be read\n";
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  soak::SoakScript script;
  std::string error;
  if (!soak::ParseScript(text.str(), script, error)) {
    std::cerr << "soak: " << path << ": " << error << "\n";
    return 2;
  }
  // Filled only when `journal` is set: passing its address to soak::Replay is also what switches
  // the undo history on for the episode.
  soak::JournalReplayResult journalResult;
  const soak::ReplayResult r = soak::Replay(
      script,
      [&](int i, const soak::SoakAction& a, const soak::ActionResult& result) {
        // Called after an action has been played, so its line can say whether the board was
        // checked. Indexes count from 0 and are printed from 1.
        if (!trace) return;
        std::cout << "action " << i + 1 << (result.checked ? "" : " (not checked)") << ": "
                  << a.ToText() << "\n";
      },
      journal ? &journalResult : nullptr);
  if (journal) std::cout << journalResult.Describe(script);
  // Finishing sooner counts as agreement, as in the random run's exit code.
  const bool journalParted = journal && journalResult.outcome != soak::JournalOutcome::SAME &&
                             journalResult.outcome != soak::JournalOutcome::FINISHED_SOONER;
  if (!r.loaded) {
    std::cout << "FAIL " << script.level << " does not load: " << r.error << "\n";
    return 1;
  }
  // failedAction stays negative when no action broke the board. Only the journal can then turn the
  // result into a failure.
  if (r.failedAction < 0) {
    std::cout << "ok   " << script.level << ": the board stayed sound through "
              << script.actions.size() << " actions\n";
    if (trace) std::cout << r.board;
    return journalParted ? 1 : 0;
  }
  std::cout << "FAIL " << script.level << " after action " << r.failedAction + 1 << " "
            << script.actions[static_cast<size_t>(r.failedAction)].ToText() << ":\n";
  for (const std::string& b : r.broken) std::cout << "  " << b << "\n";
  std::cout << r.board;
  if (shrink) {
    // r.broken has at least one line here, because failedAction is set only together with a list
    // that is not empty. The shortened script must break in the same way as this first line.
    soak::SoakScript shortest = soak::Shrink(script, r.broken);
    shortest.note = "soak reproduction: " + r.broken.front() + "\nshortened from " + path;
    std::cout << "shortest found, " << shortest.actions.size() << " of " << script.actions.size()
              << " actions:\n---\n"
              << shortest.ToText() << "---\n";
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  soak::SoakOptions options;
  std::string replay, outDir;
  bool trace = false, keepGoing = false, shrinkReplay = false, quietJournals = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Options that take a value test this before they read argv[++i], so a value missing at the
    // end of the line falls through to the error below.
    const bool hasValue = i + 1 < argc;
    double number = 0;
    if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (arg == "--seed" && hasValue && ParseNumber(argv[++i], 0, 1e15, number)) {
      // The upper limit of 1e15 lies below 2^53, so a whole seed passes through the double without
      // rounding.
      options.seed = static_cast<uint64_t>(number);
    } else if (arg == "--actions" && hasValue && ParseNumber(argv[++i], 1, 1e12, number)) {
      options.actions = static_cast<long>(number);
    } else if (arg == "--seconds" && hasValue && ParseNumber(argv[++i], 0.001, 1e9, number)) {
      options.seconds = number;
    } else if (arg == "--episode" && hasValue && ParseNumber(argv[++i], 1, 100000, number)) {
      // A fraction is cut off: 40.9 gives 40.
      options.episodeActions = static_cast<int>(number);
    } else if (arg == "--level" && hasValue) {
      // May be given several times; each name is added, and the levels are then played in a circle
      // in this order.
      options.levels.push_back(argv[++i]);
    } else if (arg == "--replay" && hasValue) {
      replay = argv[++i];
    } else if (arg == "--out" && hasValue) {
      outDir = argv[++i];
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--shrink") {
      shrinkReplay = true;
    } else if (arg == "--replay-journals") {
      options.replayJournals = true;
    } else if (arg == "--quiet-journals") {
      quietJournals = true;
    } else if (arg == "--keep-going") {
      keepGoing = true;
    } else if (arg == "--no-shrink") {
      options.shrink = false;
    } else {
      // A refused number also ends here: `i` has moved on to the value by then, but `arg` still
      // holds the option's name, so the message names the option.
      std::cerr << "soak: bad argument " << arg << (hasValue ? "" : " (a value is missing)")
                << "\n";
      Usage();
      return 2;
    }
  }
  // A replay takes its level, seed and start from the file, so the options for random play have no
  // effect on it.
  if (!replay.empty()) return Replay(replay, trace, shrinkReplay, options.replayJournals);
  // Both limits at 0 would mean a run without end. With --seconds alone, actions stays 0 and only
  // the clock stops the run.
  if (options.actions == 0 && options.seconds == 0) options.actions = 2000;

  WatchForCrashes();
  // The text already holds the action about to be played, so a crash inside that action leaves a
  // script that ends with it.
  options.beforeAction = [](const soak::SoakScript& s) { crashText = s.ToText(); };
  long episode = 0;
  options.onJournal = [&](const soak::SoakScript& s, const soak::JournalReplayResult& j) {
    ++episode;
    // Journals that agree, or all of them with --quiet-journals, are still counted in the
    // statistics; only the printing is skipped.
    if (j.outcome == soak::JournalOutcome::SAME || quietJournals) return;
    std::cout << "episode " << episode << ": " << j.Describe(s)
              << "replay it with soak --replay FILE --replay-journals:\n---\n"
              << s.ToText() << "---\n";
    std::cout.flush();
  };
  std::vector<std::vector<std::string>> kinds;  // the first failure of each kind
  std::vector<long> counts;
  // The callback's result decides whether the run goes on. Without --keep-going the first failure
  // ends it, whichever kind it is.
  const soak::SoakStats stats = soak::RunSoak(options, [&](const soak::SoakFailure& f) {
    // Kinds are compared by their first broken line without its digits, so the same fault on
    // another tile number adds to the count instead of being printed again.
    for (size_t k = 0; k < kinds.size(); ++k)
      if (soak::SameKind(kinds[k], f.broken)) {
        ++counts[k];
        return keepGoing;
      }
    // kinds and counts grow together: the same index in both belongs to one kind.
    kinds.push_back(f.broken);
    counts.push_back(1);
    std::cout << "FAIL " << f.script.level << ": " << f.broken.front() << "\n";
    if (!f.reproduced) std::cout << "  (it did not show again on replay)\n";
    std::cout << "---\n" << f.script.ToText() << "---\n";
    if (!outDir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(outDir, ec);
      // The size is read after the new kind was added, so the first file is soak-1.txt and its
      // number matches "failure 1" in the closing summary.
      const std::filesystem::path file =
          std::filesystem::path(outDir) / ("soak-" + std::to_string(kinds.size()) + ".txt");
      std::ofstream(file) << f.script.ToText();
      std::cout << "written to " << file.string() << "\n";
    }
    std::cout.flush();  // a long run shows what it found as it goes
    return keepGoing;
  });

  // The lower bound on the seconds keeps the rate from dividing by zero in a run that ends at
  // once, such as one whose play order cannot be read.
  std::cout << "soak: seed " << options.seed << ", " << stats.actions << " actions ("
            << stats.checks << " checked) in " << stats.episodes << " episodes, " << stats.finishes
            << " levels finished, " << stats.frames << " frames, " << stats.seconds << " s ("
            << static_cast<long>(stats.actions / std::max(stats.seconds, 1e-9)) << " actions/s)\n";
  for (const auto& [level, n] : stats.actionsPerLevel)
    std::cout << "  " << level << ": " << n << "\n";
  for (size_t k = 0; k < kinds.size(); ++k)
    std::cout << "failure " << k + 1 << " (" << counts[k] << "x): " << kinds[k].front() << "\n";
  std::cout << (kinds.empty() ? "the board never broke\n" : "the board broke\n");
  long journalsParted = 0;
  if (options.replayJournals) {
    std::cout << "journals replayed:";
    for (const auto& [outcome, n] : stats.journals) {
      std::cout << " " << soak::OutcomeName(outcome) << " " << n;
      // Any outcome but these two makes the exit code 1, even when the board itself never broke.
      if (outcome != soak::JournalOutcome::SAME && outcome != soak::JournalOutcome::FINISHED_SOONER)
        journalsParted += n;
    }
    std::cout << "\n";
  }
  return kinds.empty() && journalsParted == 0 ? 0 : 1;
}
