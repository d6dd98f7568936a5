// The hint of a board searched while the player thinks: in a world of its own, where the
// level is started again and the journal that led to the board played at the instant pace,
// then the solver runs. The board the player sees is never touched. The search runs in a
// thread of its own, or, where there are none (the browser), in slices the player's frames
// give it.
//
//   session::HintSearch ahead("10x", content::LevelsFolder(), game.Journal(), game.StateKey());
//   const session::SolveResult& r = ahead.Wait();  // when the player asks
//
//   session::HintSearch inSlices(level, folder, journal, key, session::HintSearch::kInSlices);
//   inSlices.Advance(4);  // every frame; Finish(0.8) when the player asks
#pragma once

#include <atomic>
#include <filesystem>
#include <future>
#include <limits>
#include <memory>
#include <string>

#include "session/Move.h"
#include "session/Solver.h"

namespace engine {
class World;
}

namespace session {

class Session;

class HintSearch {
 public:
  struct InSlices {};
  static constexpr InSlices kInSlices{};

  // `key`: the state key the journal must lead to; a search from another board is refused.
  HintSearch(std::string level, std::filesystem::path levelsFolder, MoveList journal,
             std::string key);
  // The same search without a thread: nothing happens but in Advance and Finish.
  HintSearch(std::string level, std::filesystem::path levelsFolder, MoveList journal,
             std::string key, InSlices);
  // Stops the search and waits for its thread.
  ~HintSearch();
  HintSearch(const HintSearch&) = delete;
  HintSearch& operator=(const HintSearch&) = delete;

  const std::string& key() const { return key_; }
  // In slices: at most `units` more steps of the search (the level's start, a frame of its
  // intro, a move of the journal or of the solver each count one), for at most `seconds`;
  // true once it has its answer. In a thread: whether the thread has ended.
  bool Advance(int64_t units, double seconds = std::numeric_limits<double>::infinity());
  // Whether the answer is there within `seconds` (a thread's search is waited for).
  bool Finish(double seconds);
  // The search's answer, once it has ended (a thread's is waited for).
  const SolveResult& Wait();

 private:
  // The set-up in slices, then the solver.
  enum class Phase { MAKE, START, INTRO, JOURNAL, SOLVE, DONE };
  void Slice();
  void End(SolveResult result);

  std::string key_;
  std::atomic<bool> stop_{false};
  std::future<SolveResult> pending_;
  SolveResult answer_;
  bool answered_ = false;

  bool inSlices_ = false;
  std::string level_;
  std::filesystem::path folder_;
  MoveList journal_;
  Phase phase_ = Phase::MAKE;
  int introSteps_ = 0;
  size_t played_ = 0;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<SolveInSteps> solve_;
};

}  // namespace session
