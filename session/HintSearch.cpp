#include "session/HintSearch.h"

#include <chrono>
#include <optional>
#include <utility>

#include "content/LevelLoader.h"
#include "engine/World.h"
#include "session/Session.h"

namespace session {

namespace {

SolveResult Failed(std::string why) {
  SolveResult failed;
  failed.message = std::move(why);
  return failed;
}

// A session of the search's own: its world's files and clock are the standard library's,
// never the player's saves.
std::unique_ptr<Session> SearchSession(engine::World& world, const std::filesystem::path& folder) {
  engine::WorldScope scope(world);
  content::SetLevelsFolder(folder);
  return std::make_unique<Session>();
}

// The level alone, as the player's session built it, without the menu around it: the search
// needs the board, and building the menu again would cost a frame its time.
content::LoadResult StartOn(Session& s, const std::string& level) {
  std::optional<std::filesystem::path> file = content::LevelFilePath(level);
  if (!file) return s.StartLevel(level);  // refused there with the reason
  return s.StartFile(*file);
}

SolveResult SearchFrom(const std::string& level, const std::filesystem::path& folder,
                       const MoveList& journal, const std::string& key,
                       const std::atomic<bool>& stop) {
  std::unique_ptr<engine::World> world = engine::World::Create();
  engine::WorldScope scope(*world);
  std::unique_ptr<Session> s = SearchSession(*world, folder);
  if (!StartOn(*s, level).ok() || !s->WaitUntilPlayable()) return Failed("the level did not start");
  const Session::HistoryPause pause(*s);
  for (const Move& m : journal) {
    if (stop) return Failed("");
    if (!s->Apply(m, nullptr, Pace::INSTANT)) return Failed("the journal does not play again");
  }
  if (s->StateKey() != key) return Failed("the journal leads to another board");
  SolveLimits limits;
  limits.stop = &stop;
  return Solve(*s, limits);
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

HintSearch::HintSearch(std::string level, std::filesystem::path levelsFolder, MoveList journal,
                       std::string key, InSlices)
    : key_(std::move(key)),
      inSlices_(true),
      level_(std::move(level)),
      folder_(std::move(levelsFolder)),
      journal_(std::move(journal)) {}

HintSearch::~HintSearch() {
  stop_ = true;
  if (pending_.valid()) pending_.wait();
  // The solver's hold on the session goes first, the session before the world it was made in.
  solve_.reset();
  session_.reset();
}

bool HintSearch::Advance(int64_t units, double seconds) {
  if (!inSlices_)
    return answered_ || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  using Clock = std::chrono::steady_clock;
  const bool timed = seconds < std::numeric_limits<double>::infinity();
  const Clock::time_point deadline =
      timed
          ? Clock::now() +
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))
          : Clock::time_point::max();
  // The set-up goes a unit at a time; the solver takes the rest of the slice at once.
  while (phase_ != Phase::DONE && units > 0 && !(timed && Clock::now() >= deadline)) {
    if (phase_ == Phase::SOLVE) {
      const int64_t before = solve_->result().movesPlayed;
      const bool ended = solve_->Advance(
          units, timed ? std::chrono::duration<double>(deadline - Clock::now()).count() : seconds);
      units -= std::max<int64_t>(1, solve_->result().movesPlayed - before);
      if (ended) End(solve_->result());
      continue;
    }
    Slice();
    --units;
  }
  return phase_ == Phase::DONE;
}

void HintSearch::Slice() {
  switch (phase_) {
    case Phase::MAKE:
      world_ = engine::World::Create();
      session_ = SearchSession(*world_, folder_);
      phase_ = Phase::START;
      return;
    case Phase::START:
      if (!StartOn(*session_, level_).ok()) {
        End(Failed("the level did not start"));
        return;
      }
      phase_ = Phase::INTRO;
      return;
    case Phase::INTRO:
      session_->Step();
      if (!session_->IntroOver()) {
        if (++introSteps_ >= Session::kMaxIntroFrames) End(Failed("the level did not start"));
        return;
      }
      session_->Step(Session::kSettleFrames);
      phase_ = Phase::JOURNAL;
      return;
    case Phase::JOURNAL:
      if (played_ < journal_.size()) {
        const Session::HistoryPause pause(*session_);
        if (!session_->Apply(journal_[played_++], nullptr, Pace::INSTANT))
          End(Failed("the journal does not play again"));
        return;
      }
      if (session_->StateKey() != key_) {
        End(Failed("the journal leads to another board"));
        return;
      }
      solve_ = std::make_unique<SolveInSteps>(*session_);
      phase_ = Phase::SOLVE;
      return;
    case Phase::SOLVE:
    case Phase::DONE:
      break;
  }
}

void HintSearch::End(SolveResult result) {
  answer_ = std::move(result);
  answered_ = true;
  phase_ = Phase::DONE;
  // What the search built is no longer needed; the answer is.
  solve_.reset();
  session_.reset();
}

bool HintSearch::Finish(double seconds) {
  if (!inSlices_) return true;
  return Advance(std::numeric_limits<int64_t>::max(), seconds);
}

const SolveResult& HintSearch::Wait() {
  if (!answered_ && pending_.valid()) {
    answer_ = pending_.get();
    answered_ = true;
  }
  return answer_;
}

}  // namespace session
