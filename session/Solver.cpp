#include "session/Solver.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "session/Session.h"
#include "session/Targets.h"

namespace session {

namespace {

using Clock = std::chrono::steady_clock;

// Boards are told apart by two independent 64-bit hashes of their key: a few dozen bytes per
// board instead of its whole key, and no collision in any search we will run.
struct KeyHash {
  uint64_t a = 0, b = 0;
  friend bool operator==(const KeyHash&, const KeyHash&) = default;
};
struct KeyHashHasher {
  size_t operator()(const KeyHash& h) const { return static_cast<size_t>(h.a); }
};

KeyHash HashKey(const std::string& key) {
  uint64_t fnv = 1469598103934665603ull;
  for (const char c : key) {
    fnv ^= static_cast<unsigned char>(c);
    fnv *= 1099511628211ull;
  }
  return {std::hash<std::string_view>{}(key), fnv};
}

}  // namespace

class SolverSearch {
 public:
  SolverSearch(Session& s, const SolveLimits& limits)
      : pause_(s), s_(s), limits_(limits), start_(Clock::now()) {
    std::string error;
    root_ = s_.TakeSnapshot(&error);
    if (!root_.valid()) {
      Stop(SolveStatus::FAILED, "no board to search from: " + error);
      return;
    }
    AddNode(-1, -1, HashKey(root_.key()));
    seen_.insert(hash_.front());
    held_.emplace(0, root_);
    frontier_.push_back(0);
  }

  // Plays at most `moves` more moves (a board played again from the start counts its moves)
  // and runs at most `seconds` longer; true once the search has ended.
  bool Advance(int64_t moves, double seconds) {
    const int64_t until =
        moves >= INT64_MAX - result_.movesPlayed ? INT64_MAX : result_.movesPlayed + moves;
    const bool timed = seconds < std::numeric_limits<double>::infinity();
    const Clock::time_point deadline =
        timed ? Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(seconds))
              : Clock::time_point::max();
    while (!done_) {
      if (result_.movesPlayed >= until || (timed && Clock::now() >= deadline)) return false;
      if (expanding_ >= 0) {
        if (next_candidate_ < candidates_.size())
          TryCandidate();
        else
          expanding_ = -1;
        continue;
      }
      if (at_ == 0 && !depthChecked_) {
        depthChecked_ = true;
        if (depth_ >= limits_.maxDepth) {
          Stop(SolveStatus::UNSOLVABLE,
               "no solution within " + std::to_string(limits_.maxDepth) + " actions");
          break;
        }
      }
      if (at_ < frontier_.size()) {
        BeginExpanding(frontier_[at_++]);
        continue;
      }
      // Every board of this depth expanded: on to the next.
      result_.depthSearched = depth_ + 1;
      frontier_ = std::move(next_);
      next_.clear();
      at_ = 0;
      ++depth_;
      depthChecked_ = false;
      if (frontier_.empty())
        Stop(SolveStatus::UNSOLVABLE,
             "no solution: all " + std::to_string(states()) + " boards reachable tried");
    }
    return true;
  }

  const SolveResult& result() const { return result_; }
  bool done() const { return done_; }

 private:
  int states() const { return static_cast<int>(parent_.size()); }

  void AddNode(int parent, int move, KeyHash hash) {
    parent_.push_back(parent);
    move_.push_back(move);
    hash_.push_back(hash);
  }

  int MoveIndex(const Move& m) {
    auto [it, fresh] = moveIndex_.try_emplace(m.ToString(), static_cast<int>(moves_.size()));
    if (fresh) moves_.push_back(m);
    return it->second;
  }

  MoveList PathTo(int node) const {
    MoveList path;
    for (int n = node; n > 0; n = parent_[static_cast<size_t>(n)])
      path.insert(path.begin(), moves_[static_cast<size_t>(move_[static_cast<size_t>(n)])]);
    return path;
  }

  // The node's board on the session: its snapshot, or the start and its moves played again.
  bool Reach(int node) {
    std::string error;
    auto held = held_.find(node);
    if (held != held_.end()) {
      if (s_.Restore(held->second, &error)) return true;
      Stop(SolveStatus::FAILED, "a board could not be restored: " + error);
      return false;
    }
    if (!s_.Restore(root_, &error)) {
      Stop(SolveStatus::FAILED, "the start could not be restored: " + error);
      return false;
    }
    for (const Move& m : PathTo(node)) {
      ++result_.movesPlayed;
      if (!s_.Apply(m, &error, Pace::INSTANT)) {
        Stop(SolveStatus::FAILED,
             "a board could not be played again: " + m.ToString() + ": " + error);
        return false;
      }
    }
    if (HashKey(s_.RestKey()) == hash_[static_cast<size_t>(node)]) return true;
    Stop(SolveStatus::FAILED, "the moves to a board played again gave another board");
    return false;
  }

  void BeginExpanding(int node) {
    if (!Reach(node)) return;
    board_ = held_.count(node) ? held_[node] : s_.TakeSnapshot();
    held_.erase(node);
    expanding_ = node;
    here_ = hash_[static_cast<size_t>(node)];
    dirty_ = false;
    lastDrag_ = -1;
    lengthen_ = true;
    candidates_ = CandidateMoves(limits_.maxCells);
    next_candidate_ = 0;
  }

  // The next of the expanded board's candidate moves.
  void TryCandidate() {
    const size_t index = next_candidate_++;
    const Move& m = candidates_[index];
    const bool drag = m.kind == Move::Kind::DRAG;
    const Move* lastDrag = lastDrag_ >= 0 ? &candidates_[static_cast<size_t>(lastDrag_)] : nullptr;
    // A longer drag of the same group the same way is tried only while it goes further.
    const bool longer = drag && lastDrag && lastDrag->group == m.group && lastDrag->dir == m.dir &&
                        lastDrag->cells < m.cells;
    if (longer && !lengthen_) return;
    if (!longer) lengthen_ = true;
    if (OutOfTime()) return;
    std::string error;
    if (dirty_ && !s_.Restore(board_, &error)) {
      Stop(SolveStatus::FAILED, "a board could not be restored: " + error);
      return;
    }
    ++result_.movesPlayed;
    const bool moved = s_.Apply(m, &error, Pace::INSTANT);
    if (s_.Finished()) {
      MoveList path = PathTo(expanding_);
      path.push_back(m);
      result_.solution = std::move(path);
      Stop(SolveStatus::SOLVED, "");
      return;
    }
    // Nothing moved leaves the board as it was; any other refusal may have touched it.
    dirty_ = moved || error != "nothing moved";
    if (drag) lastDrag_ = static_cast<int>(index);
    if (!moved) {
      if (drag) lengthen_ = false;
      return;
    }
    const KeyHash end = HashKey(s_.RestKey());
    if (drag) {
      if (longer && end == lastDragEnd_) lengthen_ = false;
      lastDragEnd_ = end;
    }
    if (end == here_ || !seen_.insert(end).second) return;
    AddNode(expanding_, MoveIndex(m), end);
    const int id = states() - 1;
    if (static_cast<int>(held_.size()) < limits_.maxHeldBoards)
      held_.emplace(id, s_.TakeSnapshot());
    next_.push_back(id);
    if (states() >= limits_.maxStates)
      Stop(SolveStatus::STATE_LIMIT,
           "stopped at the limit of " + std::to_string(limits_.maxStates) + " boards");
  }

  bool OutOfTime() {
    if (limits_.stop && limits_.stop->load()) {
      Stop(SolveStatus::TIME_LIMIT, "stopped: no longer wanted");
      return true;
    }
    if (Elapsed() <= limits_.maxSeconds) return false;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", limits_.maxSeconds);
    Stop(SolveStatus::TIME_LIMIT, std::string("stopped at the time limit of ") + seconds + " s");
    return true;
  }

  double Elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  // Ends the search with the board as it was found.
  SolveResult Stop(SolveStatus status, std::string why) {
    if (done_) return result_;
    done_ = true;
    result_.status = status;
    result_.statesSeen = states();
    if (root_.valid()) {
      std::string error;
      if (!s_.Restore(root_, &error) && status != SolveStatus::FAILED) {
        result_.status = SolveStatus::FAILED;
        why = "the board it started from could not be restored: " + error;
      }
    }
    result_.seconds = Elapsed();
    const std::string tally = std::to_string(result_.statesSeen) + " boards, " +
                              std::to_string(result_.movesPlayed) + " moves played";
    if (result_.status == SolveStatus::SOLVED)
      result_.message =
          std::to_string(result_.solution.size()) + " actions, shortest (" + tally + ")";
    else
      result_.message = why + " (" + tally + ", every board within " +
                        std::to_string(result_.depthSearched) + " actions tried)";
    return result_;
  }

  // The search's moves and restores are not the player's actions.
  const Session::HistoryPause pause_;
  Session& s_;
  const SolveLimits limits_;
  const Clock::time_point start_;
  Snapshot root_;
  SolveResult result_;
  bool done_ = false;
  // Per board: the board it was reached from, the move that reached it, its key's hash.
  std::vector<int> parent_, move_;
  std::vector<KeyHash> hash_;
  std::unordered_set<KeyHash, KeyHashHasher> seen_;
  std::vector<Move> moves_;
  std::unordered_map<std::string, int> moveIndex_;
  std::unordered_map<int, Snapshot> held_;
  // Where the breadth-first walk is: the boards of this depth, the next one to expand, the
  // boards found for the next depth.
  std::vector<int> frontier_, next_;
  size_t at_ = 0;
  int depth_ = 0;
  bool depthChecked_ = false;
  // The board being expanded (-1: none), its candidate moves and how far through them.
  int expanding_ = -1;
  Snapshot board_;
  KeyHash here_;
  MoveList candidates_;
  size_t next_candidate_ = 0;
  bool dirty_ = false;
  int lastDrag_ = -1;
  KeyHash lastDragEnd_;
  bool lengthen_ = true;
};

SolveResult Solve(Session& session, const SolveLimits& limits) {
  SolveInSteps search(session, limits);
  search.Advance(INT64_MAX);
  return search.result();
}

SolveInSteps::SolveInSteps(Session& session, const SolveLimits& limits)
    : search_(std::make_unique<SolverSearch>(session, limits)) {}

SolveInSteps::~SolveInSteps() = default;

bool SolveInSteps::Advance(int64_t moves, double seconds) {
  return search_->Advance(moves, seconds);
}

bool SolveInSteps::done() const {
  return search_->done();
}

const SolveResult& SolveInSteps::result() const {
  return search_->result();
}

const char* SolveStatusName(SolveStatus status) {
  switch (status) {
    case SolveStatus::SOLVED:
      return "solved";
    case SolveStatus::UNSOLVABLE:
      return "unsolvable";
    case SolveStatus::STATE_LIMIT:
      return "state limit";
    case SolveStatus::TIME_LIMIT:
      return "time limit";
    case SolveStatus::FAILED:
      break;
  }
  return "failed";
}

}  // namespace session
