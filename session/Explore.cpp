#include "session/Explore.h"

#include <chrono>
#include <unordered_map>
#include <vector>

#include "session/Session.h"
#include "session/Targets.h"

namespace session {

ExploreResult Explore(Session& s, int maxBoards, int maxCells) {
  const auto start = std::chrono::steady_clock::now();
  const Session::HistoryPause pause(s);
  ExploreResult result;
  std::string error;
  const Snapshot root = s.TakeSnapshot(&error);
  if (!root.valid()) {
    result.message = "no board to explore from: " + error;
    return result;
  }
  // Per board: its snapshot, the board and move it was first reached by, whether a move
  // from it finishes the level, and the boards it is reached from.
  std::vector<Snapshot> boards{root};
  std::vector<int> parent{-1};
  std::vector<Move> by{Move{}};
  std::vector<char> finishes{0};
  std::vector<std::vector<int>> from(1);
  std::unordered_map<std::string, int> index{{s.RestKey(), 0}};
  bool complete = true;
  for (size_t node = 0; node < boards.size() && complete; ++node) {
    // The moves a player could start depend on the board (the faces its groups lie on):
    // listed once the board is back.
    if (!s.Restore(boards[node], &error)) {
      result.message = "a board could not be restored: " + error;
      s.Restore(root);
      return result;
    }
    bool dirty = false;
    for (const Move& m : CandidateMoves(maxCells)) {
      if (dirty && !s.Restore(boards[node], &error)) {
        result.message = "a board could not be restored: " + error;
        s.Restore(root);
        return result;
      }
      ++result.movesPlayed;
      error.clear();
      const bool moved = s.Apply(m, &error, Pace::INSTANT);
      dirty = moved || error != "nothing moved";
      if (!moved) continue;
      if (s.Finished()) {
        finishes[node] = 1;
        continue;
      }
      auto [it, fresh] = index.try_emplace(s.RestKey(), static_cast<int>(boards.size()));
      if (fresh) {
        if (static_cast<int>(boards.size()) >= maxBoards) {
          complete = false;
          break;
        }
        boards.push_back(s.TakeSnapshot());
        parent.push_back(static_cast<int>(node));
        by.push_back(m);
        finishes.push_back(0);
        from.emplace_back();
      }
      if (it->second != static_cast<int>(node))
        from[static_cast<size_t>(it->second)].push_back(static_cast<int>(node));
    }
  }
  s.Restore(root);
  result.boards = static_cast<int>(boards.size());
  result.complete = complete;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string tally = std::to_string(result.boards) + " boards, " +
                            std::to_string(result.movesPlayed) + " moves played";
  if (!complete) {
    result.message =
        "stopped at the limit of " + std::to_string(maxBoards) + " boards (" + tally + ")";
    return result;
  }
  // Boards that can still finish: those a finishing move leaves, and whatever leads to them.
  std::vector<char> canFinish(finishes);
  std::vector<int> todo;
  for (size_t i = 0; i < boards.size(); ++i)
    if (canFinish[i]) todo.push_back(static_cast<int>(i));
  while (!todo.empty()) {
    const int b = todo.back();
    todo.pop_back();
    for (const int p : from[static_cast<size_t>(b)])
      if (!canFinish[static_cast<size_t>(p)]) {
        canFinish[static_cast<size_t>(p)] = 1;
        todo.push_back(p);
      }
  }
  int first = -1;  // boards are numbered in the order they were reached: the nearest first
  for (size_t i = 0; i < boards.size(); ++i) {
    if (canFinish[i]) continue;
    ++result.deadEnds;
    if (first < 0) first = static_cast<int>(i);
  }
  for (int n = first; n > 0; n = parent[static_cast<size_t>(n)])
    result.toDeadEnd.insert(result.toDeadEnd.begin(), by[static_cast<size_t>(n)]);
  result.message = result.deadEnds ? std::to_string(result.deadEnds) +
                                         " boards that cannot be finished (" + tally + ")"
                                   : "every board can still be finished (" + tally + ")";
  return result;
}

}  // namespace session
