/*
 * Checks levels by playing them. Each entry point that takes a level name builds a Session of its
 * own, has StartOn bring it to the first playable moment, and then hands it to Verify, Solve or
 * Explore. A solution the solver finds goes through VerifyLevel again in a second session, so both
 * sources of solutions meet the same test. The solutions file is read apart from this, from text
 * to JSON to one move list per level name.
 */
#include "session/LevelVerifier.h"

#include <nlohmann/json.hpp>

#include "content/LevelLoader.h"
#include "engine/DataFile.h"
#include "game/core/GameManagerScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/Session.h"

namespace session {

namespace {

using json = nlohmann::json;

// Loads the level and plays its intro up to the first full check.
bool StartOn(Session& s, const std::string& level, std::string& error) {
  // A level can load and still never become playable, so both stages are checked and each gives
  // its own reason.
  const content::LoadResult r = s.StartLevel(level);
  if (!r.ok()) {
    error = r.Message();
    return false;
  }
  if (!s.WaitUntilPlayable()) {
    error = s.Manager() ? "the level never came into play" : "the level has no level manager";
    return false;
  }
  return true;
}

// Without a manager the level counts as unsatisfied.
bool Satisfied(const Session& s) {
  const game::GameManagerScript* gm = s.Manager();
  return gm && gm->AreAllTilesSatisfied();
}

// Each name gets a leading space, so the list can follow the colon of a message directly, as in "
// Slider/TileA TileB" where the second tile has no parent group.
std::string Unsatisfied() {
  std::string out;
  for (game::TileScript* t : engine::GameObject::FindObjectsOfType<game::TileScript>()) {
    if (game::GameManagerScript::IsTileSatisfied(*t)) continue;
    out += " " + (t->TileGroupParent ? t->TileGroupParent->gameObject().name() + "/" : "") +
           t->gameObject().name();
  }
  return out;
}

// Stops at the first fault, and the message says which action caused it, counting from 1. Passing
// needs a board unsatisfied at the start and finished exactly on the last move.
VerifyResult Verify(Session& s, const Solution& solution, std::string* trace) {
  VerifyResult result;
  if (Satisfied(s)) {
    result.message = "already solved at the start";
    return result;
  }
  if (solution.empty()) {
    result.message = "no actions in its solution";
    return result;
  }
  for (size_t i = 0; i < solution.size(); ++i) {
    const Move& m = solution[i];
    std::string error;
    if (!s.Apply(m, &error)) {
      result.message = "action " + std::to_string(i + 1) + " " + m.ToString() + ": " + error;
      return result;
    }
    // Counts only moves that were applied: when action 3 is refused, this stays at 2.
    result.actionsPlayed = static_cast<int>(i + 1);
    if (trace) *trace += "after " + m.ToString() + ":\n" + s.StateSummary();
    // Surplus moves are an error: a list of 5 that finishes the level at action 3 fails, so the
    // length of a passing solution is the number of moves it really took.
    if (s.Finished() && i + 1 < solution.size()) {
      result.message = "finished after action " + std::to_string(i + 1) + " of " +
                       std::to_string(solution.size()) + "; drop the rest";
      return result;
    }
  }
  if (!s.Finished()) {
    result.message = "not finished after its " + std::to_string(solution.size()) +
                     " actions; unsatisfied or in conflict:" + Unsatisfied();
    return result;
  }
  result.ok = true;
  result.message = "finished in " + std::to_string(solution.size()) + " actions";
  return result;
}

}  // namespace

bool ParseSolutions(const std::string& text, std::map<std::string, Solution>& out,
                    std::string& error) {
  // Cleared first and then filled level by level, so after a failure `out` holds the levels read
  // before the bad one; use it only when the result is true.
  out.clear();
  const engine::JsonParse parsed = engine::ParseJson(text);
  if (!parsed.ok()) {
    error = (parsed.path.empty() ? "" : parsed.path + ": ") + parsed.error;
    return false;
  }
  const json& root = parsed.value;
  if (!root.is_object()) {
    error = "expected an object: level name -> list of actions";
    return false;
  }
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (!it.value().is_array()) {
      error = it.key() + ": expected a list of actions";
      return false;
    }
    Solution solution;
    for (size_t i = 0; i < it.value().size(); ++i) {
      Move m;
      std::string why;
      if (!Move::FromJson(it.value()[i], m, why)) {
        error = it.key() + ": action " + std::to_string(i + 1) + ": " + why;
        return false;
      }
      solution.push_back(std::move(m));
    }
    out[it.key()] = std::move(solution);
  }
  return true;
}

bool ReadSolutionsFile(const std::filesystem::path& path, std::map<std::string, Solution>& out,
                       std::string& error) {
  std::string text;
  if (!ReadMovesText(path, text, error)) return false;
  // ReadMovesText already names the file in its own errors, so the path is added only to parsing
  // errors.
  if (!ParseSolutions(text, out, error)) {
    error = path.string() + ": " + error;
    return false;
  }
  return true;
}

std::filesystem::path SolutionsFilePath() {
  return content::LevelsFolder() / "solutions.json";
}

VerifyResult VerifyLevel(const std::string& level, const Solution& solution, bool trace) {
  Session s;
  std::string error;
  if (!StartOn(s, level, error)) {
    VerifyResult result;
    result.message = "does not load: " + error;
    return result;
  }
  std::string steps;
  VerifyResult result = Verify(s, solution, trace ? &steps : nullptr);
  // The trace already ends with the board after the last applied move, so it takes the place of
  // the separate summary.
  result.finalState = trace ? steps : s.StateSummary();
  return result;
}

SolveResult SearchSolution(const std::string& level, const SolveLimits& limits) {
  SolveResult result;
  std::string error;
  Session s;
  if (!StartOn(s, level, error)) {
    result.message = "does not load: " + error;
    return result;
  }
  if (Satisfied(s)) {
    result.message = "already solved at the start";
    return result;
  }
  result = Solve(s, limits);
  // An unsolved search goes back as it is, with the solver's own status and message.
  if (!result.solved()) return result;
  const VerifyResult check = VerifyLevel(level, result.solution);
  if (!check.ok) {
    // The moves stay in `result.solution` for inspection, so callers must go by the status and not
    // by whether the list is empty.
    result.status = SolveStatus::FAILED;
    result.message = "found " + MoveListText(result.solution) +
                     "but it does not replay as played: " + check.message;
  }
  return result;
}

ExploreResult ExploreLevel(const std::string& level, int maxBoards) {
  Session s;
  std::string error;
  if (!StartOn(s, level, error)) {
    ExploreResult result;
    result.message = "does not load: " + error;
    return result;
  }
  // The limit on cells per drag is left at Explore's default of 4.
  return Explore(s, maxBoards);
}

}  // namespace session
