#include "session/HintSearch.h"

#include <memory>
#include <utility>

#include "content/LevelLoader.h"
#include "engine/World.h"
#include "session/Session.h"

namespace session {

namespace {

SolveResult SearchFrom(const std::string& level, const std::filesystem::path& folder,
                       const MoveList& journal, const std::string& key,
                       const std::atomic<bool>& stop) {
  SolveResult failed;
  std::unique_ptr<engine::World> world = engine::World::Create();
  engine::WorldScope scope(*world);
  content::SetLevelsFolder(folder);
  Session s;
  if (!s.StartLevel(level).ok() || !s.WaitUntilPlayable()) {
    failed.message = "the level did not start";
    return failed;
  }
  const Session::HistoryPause pause(s);
  for (const Move& m : journal) {
    if (stop) return failed;
    if (!s.Apply(m, nullptr, Pace::INSTANT)) {
      failed.message = "the journal does not play again";
      return failed;
    }
  }
  if (s.StateKey() != key) {
    failed.message = "the journal leads to another board";
    return failed;
  }
  SolveLimits limits;
  limits.stop = &stop;
  return Solve(s, limits);
}

}  // namespace

HintSearch::HintSearch(std::string level, std::filesystem::path levelsFolder, MoveList journal,
                       std::string key)
    : key_(std::move(key)) {
  pending_ = std::async(
      std::launch::async,
      [this, level = std::move(level), folder = std::move(levelsFolder),
       journal = std::move(journal)] { return SearchFrom(level, folder, journal, key_, stop_); });
}

HintSearch::~HintSearch() {
  stop_ = true;
  if (pending_.valid()) pending_.wait();
}

const SolveResult& HintSearch::Wait() {
  if (!answered_) {
    answer_ = pending_.get();
    answered_ = true;
  }
  return answer_;
}

}  // namespace session
