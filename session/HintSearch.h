// The hint of a board searched while the player thinks: a world of its own in a thread of its
// own, where the level is started again and the journal that led to the board played at the
// instant pace, then the solver runs. The board the player sees is never touched.
//
//   session::HintSearch ahead("10x", content::LevelsFolder(), game.Journal(), game.StateKey());
//   const session::SolveResult& r = ahead.Wait();  // when the player asks
#pragma once

#include <atomic>
#include <filesystem>
#include <future>
#include <string>

#include "session/Move.h"
#include "session/Solver.h"

namespace session {

class HintSearch {
 public:
  // `key`: the state key the journal must lead to; a search from another board is refused.
  HintSearch(std::string level, std::filesystem::path levelsFolder, MoveList journal,
             std::string key);
  // Stops the search and waits for its thread.
  ~HintSearch();
  HintSearch(const HintSearch&) = delete;
  HintSearch& operator=(const HintSearch&) = delete;

  const std::string& key() const { return key_; }
  // The search's answer, once it has ended.
  const SolveResult& Wait();

 private:
  std::string key_;
  std::atomic<bool> stop_{false};
  std::future<SolveResult> pending_;
  SolveResult answer_;
  bool answered_ = false;
};

}  // namespace session
