// One level played from its start by a soak script, action after action, with the board
// checked after every action that ends at rest; replaying and shortening failing scripts.
//
//   soak::Episode episode;
//   if (!episode.Start(script, error)) ...;
//   for (const soak::SoakAction& a : script.actions)
//     if (!episode.Play(a).broken.empty()) ...;  // the board broke after `a`
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "session/PlayHarness.h"
#include "tools/soak/JournalReplay.h"
#include "tools/soak/SoakScript.h"

namespace soak {

struct ActionResult {
  bool checked = false;             // the action ended at rest and the board was checked
  std::vector<std::string> broken;  // what the check found; empty when sound
};

class Episode {
 public:
  // Loads the script's level (a name of the play order, or a level file path ending in
  // ".json") with the script's seed and plays its start. False and `error` if it cannot.
  // `keepHistory`: the undo history and the journal follow the actions, as in a player's game.
  bool Start(const SoakScript& script, std::string& error, bool keepHistory = false);
  ActionResult Play(const SoakAction& action);

  session::PlayHarness& play() { return *play_; }
  // The level passed its finish test: the board animates out and is no longer checked.
  bool Finished() const { return play_ && play_->IsFinished(); }
  // With the history kept: the boards reached at rest and the finish, with their journals.
  const std::vector<JournalPoint>& points() const { return points_; }

 private:
  void Steps(const std::vector<PointerStep>& steps);
  // Waits until nothing moves, no action is open and the level is not animating. False if
  // that never came.
  bool Settle();
  void NotePoint();

  std::unique_ptr<session::PlayHarness> play_;
  // The undo history stays out of the episode: to write a player's action down it replays the
  // action from a snapshot and restores the board, which tidies away what the action left open
  // and would hide it from the check.
  std::unique_ptr<session::Session::HistoryPause> history_;
  engine::Vector2 pointer_{0.5f, 0.5f};
  bool keepHistory_ = false;
  std::vector<JournalPoint> points_;
};

struct ReplayResult {
  bool loaded = false;
  std::string error;      // why it did not load
  int failedAction = -1;  // index of the action after which the board broke; -1: never
  std::vector<std::string> broken;
  std::string board;  // the board when the replay stopped
};

// Plays a script from its level's start and stops at the first action after which the board
// breaks. `onAction` sees every action played with its result. `journal`: the history kept,
// and the episode's journal then played again (ReplayJournal) into it.
ReplayResult Replay(
    const SoakScript& script,
    const std::function<void(int, const SoakAction&, const ActionResult&)>& onAction = {},
    JournalReplayResult* journal = nullptr);

// Two failures are the same kind when a line of `again` matches the first line of `first`
// apart from its numbers.
bool SameKind(const std::vector<std::string>& first, const std::vector<std::string>& again);

// Drops actions from a failing script as long as it still fails the same way, in at most
// `maxReplays` replays; the result ends with the failing action.
SoakScript Shrink(const SoakScript& failing, const std::vector<std::string>& broken,
                  int maxReplays = 300);

}  // namespace soak
