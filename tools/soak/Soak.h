// The soak: a seeded random player over levels, in episodes of a few dozen actions from a
// level's start, checking the board after every action that ends at rest. A failure comes as
// a script that replays it (see SoakScript.h), shortened unless asked not to.
//
//   soak::SoakOptions options;
//   options.seed = 3;
//   options.actions = 20000;
//   soak::RunSoak(options, [](const soak::SoakFailure& f) {
//     std::cout << f.script.ToText();
//     return false;  // stop at the first failure
//   });
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/soak/JournalReplay.h"
#include "tools/soak/SoakScript.h"

namespace soak {

struct SoakOptions {
  uint64_t seed = 1;
  long actions = 0;                 // stop after this many actions; 0: no limit
  double seconds = 0;               // stop after this long; 0: no limit
  std::vector<std::string> levels;  // empty: the play order (levels/levels.json)
  int episodeActions = 40;
  bool shrink = true;
  // Sees every episode's script before each of its actions (a crash leaves no other trace).
  std::function<void(const SoakScript&)> beforeAction;
  // Plays with the undo history and journal on, and replays each episode's journal on a fresh
  // session of its level (ReplayJournal); `onJournal` sees every episode's result.
  bool replayJournals = false;
  std::function<void(const SoakScript&, const JournalReplayResult&)> onJournal;
};

struct SoakFailure {
  SoakScript script;  // ends with the failing action; its note says what broke
  std::vector<std::string> broken;
  bool reproduced = true;  // the replay showed it again (false: the game is not deterministic)
};

struct SoakStats {
  long actions = 0, checks = 0, episodes = 0, finishes = 0, failures = 0;
  int64_t frames = 0;
  double seconds = 0;
  std::map<std::string, long> actionsPerLevel;
  std::map<JournalOutcome, long> journals;  // replayed journals by outcome
};

// Plays until the action count or the time runs out, or `onFailure` returns false.
SoakStats RunSoak(const SoakOptions& options,
                  const std::function<bool(const SoakFailure&)>& onFailure);

}  // namespace soak
