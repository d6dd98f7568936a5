/*
 * Plays written solutions on real levels and searches for new ones, driving the game through
 * simulated pointer input rather than moving tiles directly. JSON text becomes SolutionAction
 * values, and Player turns each into a press, an optional drag and a release on a PlayHarness,
 * then waits for the board to come to rest. VerifyLevel plays a whole solution on a freshly loaded
 * level and demands that it finishes exactly on the last action. SearchSolution explores breadth
 * first, reloading and replaying for each attempt and telling boards apart by Player's state key.
 * A Player must be started, or given a loaded harness, before anything else is called on it.
 */
#include "content/LevelVerifier.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "content/BoardCheck.h"
#include "content/LevelLoader.h"
#include "content/PlayHarness.h"
#include "engine/DataFile.h"
#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "engine/Time.h"
#include "game/core/Enums.h"
#include "game/core/GameManagerScript.h"
#include "game/core/UtilHelper.h"
#include "game/input/TileTouchCollider.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace content {

namespace {

using engine::Vector2;
using engine::Vector3;
using json = nlohmann::json;

// The pointer ends this far beyond the last cell: far enough ahead for every move of the
// drag, too close to start one more.
constexpr float kPointerBeyond = 0.2f;
// A drag is spread over this many pointer steps per cell, so a drag of 3 cells takes 18 frames.
constexpr int kFramesPerCell = 6;
// A held drag is over once nothing has moved for longer than a move's cooldown.
constexpr int kQuietFramesHeld = 12;
constexpr int kQuietFramesReleased = 3;
// Upper bound for the intro wait and for each wait for quiet. Running into it is not reported as
// an error: the caller carries on with the board as it is then.
constexpr int kMaxWaitFrames = 900;

struct NamedAxis {
  const char* name;
  Vector3 axis;
};
// The order here is also the order WorldAxesAlong returns, and so the order in which the search
// tries drags.
constexpr NamedAxis kWorldAxes[] = {
    {"+x", {1, 0, 0}},  {"-x", {-1, 0, 0}}, {"+y", {0, 1, 0}},
    {"-y", {0, -1, 0}}, {"+z", {0, 0, 1}},  {"-z", {0, 0, -1}},
};

struct NamedScreen {
  const char* name;
  // Not normalised: a diagonal is (1, 1). ResolveAxis uses only its angle, after scaling each part
  // by the screen size.
  Vector2 pixels;  // direction on screen, y up
};
constexpr NamedScreen kScreenDirections[] = {
    {"right", {1, 0}},    {"left", {-1, 0}},    {"up", {0, 1}},          {"down", {0, -1}},
    {"up-right", {1, 1}}, {"up-left", {-1, 1}}, {"down-right", {1, -1}}, {"down-left", {-1, -1}},
};

bool IsDirectionName(const std::string& dir) {
  for (const NamedAxis& a : kWorldAxes)
    if (dir == a.name) return true;
  for (const NamedScreen& s : kScreenDirections)
    if (dir == s.name) return true;
  return false;
}

bool IsMovable(const game::TileScript* t) {
  return t->tileMovingType == game::ETileMovingType::MOVABLE ||
         t->tileMovingType == game::ETileMovingType::MOVABLE_ROTABLE;
}

// A tile whose feature acts on a click (a rotator, a plane button, the character), or one that
// turns in place.
bool IsClickable(const game::TileScript* t) {
  // Tiles that turn count as clickable even without a touch collider; the others need one whose
  // feature reacts to clicks.
  if (t->tileMovingType == game::ETileMovingType::UNMOVABLE_ROTABLE ||
      t->tileMovingType == game::ETileMovingType::MOVABLE_ROTABLE)
    return true;
  return t->tileTouchCollider && t->tileTouchCollider->featureTouch.ReactsToClick();
}

// Plays actions on one loaded level.
class Player {
 public:
  // Leaves play_ null, so Start must succeed before the other methods are used.
  Player() = default;
  // Plays on a level someone else loaded.
  explicit Player(PlayHarness& play) : play_(&play) {}

  // Loads and runs the intro up to the first full check. False and `error` if it cannot.
  bool Start(const std::string& level, std::string& error) {
    // A new harness for each start, so nothing from an earlier play carries over. owned_ keeps it
    // alive and play_ points into it.
    owned_ = std::make_unique<PlayHarness>();
    play_ = owned_.get();
    LoadResult r = play_->LoadLevel(level);
    if (!r.ok()) {
      error = r.Message();
      return false;
    }
    // A missing manager is waited for as well as a running intro. Only its absence after the loop
    // is an error.
    for (int i = 0; i < kMaxWaitFrames; ++i) {
      game::GameManagerScript* gm = play_->Manager();
      if (gm && !gm->IsLevelAnimation) break;
      play_->Step();
    }
    play_->Step(2);
    if (!play_->Manager()) {
      error = "the level has no level manager";
      return false;
    }
    return true;
  }

  PlayHarness& play() { return *play_; }
  // Solved asks whether the tiles are satisfied right now, Finished whether the level has ended.
  // Verify refuses a start that is Solved, but accepts an ending only when it is Finished.
  bool Solved() const { return play_->AllTilesSatisfied(); }
  bool Finished() const { return play_->IsFinished(); }

  // One action. False and `error` when the action cannot be played as written or changes
  // nothing on the board.
  bool Apply(const SolutionAction& a, std::string& error) {
    game::TileScript* tile = Target(a, error);
    if (!tile) return false;
    // The press may be the frame a finished level hands over to the next and takes its tiles.
    const engine::Ref<game::TileScript> pressed = tile;
    // Taken before the press and compared after the board has settled. A move that ends where it
    // began therefore counts as no move.
    const std::string before = StateKey();
    const Vector2 from = play_->WorldToViewport(tile->transform().position());
    if (a.kind == SolutionAction::Kind::CLICK) {
      play_->PressViewport(from);
      // On failure PressTaken has already released the pointer and settled the board, so returning
      // at once leaves no press held.
      if (!PressTaken(pressed, error)) return false;
      play_->Release();
      Settle();
    } else {
      Vector3 axis;
      // Resolved before the pressing starts, so a bad direction is reported without touching the
      // board.
      if (!ResolveAxis(a.dir, tile, axis, error)) return false;
      const Vector3 start = tile->transform().position();
      // The end point is computed in the world and then projected, so the pointer follows the cell
      // axis as the camera shows it. Two cells along +x end 2.2 units from the tile's position.
      const Vector2 to =
          play_->WorldToViewport(start + axis * (static_cast<float>(a.cells) + kPointerBeyond));
      play_->PressViewport(from);
      if (!PressTaken(pressed, error)) return false;
      play_->MoveViewport(from);  // the drag's start is taken on the first frame after the press
      // At least one cell's worth of frames, which also keeps the division below from being by
      // zero when an action built in code has cells set to 0.
      const int frames = kFramesPerCell * std::max(1, a.cells);
      for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        play_->MoveViewport(from + (to - from) * t);
      }
      // The pointer stays down until the board is quiet, because moves of a long drag may still be
      // running when the pointer arrives. Releasing earlier could cut the drag short.
      WaitQuiet(kQuietFramesHeld, /*released=*/false);
      play_->Release();
      Settle();
    }
    // A finished level passes whatever its key says, since its tiles may already be gone or back
    // in place.
    if (!Finished() && StateKey() == before) {
      error = "nothing moved";
      return false;
    }
    return true;
  }

  // Tiles by name, group, place and facing, rounded: equal keys are the same board.
  std::string StateKey() const {
    std::vector<std::string> parts;
    // Rounds to one decimal so that small float drift does not make a new state: 0.96 and 1.04
    // both become 1.
    auto r = [](float f) {
      const float v = std::round(f * 10.0f) / 10.0f;
      return v == 0.0f ? 0.0f : v;  // no "-0"
    };
    for (game::TileScript* t : play_->Tiles()) {
      const engine::Transform& tr = t->transform();
      // Forward and up together fix the whole rotation, so a tile that only turned in place still
      // changes the key.
      const Vector3 p = tr.position(), f = tr.forward(), u = tr.up();
      std::ostringstream s;
      s << (t->TileGroupParent ? t->TileGroupParent->gameObject().name() : std::string("-")) << "/"
        << t->gameObject().name() << "@" << r(p.x) << "," << r(p.y) << "," << r(p.z) << " f"
        << r(f.x) << "," << r(f.y) << "," << r(f.z) << " u" << r(u.x) << "," << r(u.y) << ","
        << r(u.z);
      parts.push_back(s.str());
    }
    // Sorting makes the key independent of the order in which the harness lists the tiles.
    std::sort(parts.begin(), parts.end());
    std::string key;
    for (const std::string& p : parts) key += p + ";";
    return key;
  }

  // Every action a player could start now, in a fixed order.
  std::vector<SolutionAction> Candidates(int maxCells) const {
    std::vector<game::TileGroupScript*> groups = play_->Groups();
    // Sorted by name so that the search visits actions in the same order from one replay to the
    // next.
    std::sort(groups.begin(), groups.end(),
              [](auto* a, auto* b) { return a->gameObject().name() < b->gameObject().name(); });
    std::vector<SolutionAction> out;
    for (game::TileGroupScript* g : groups) {
      // The first tile is needed below for the group's facing, and it is the one Target picks for
      // a drag that names no tile.
      if (g->Tiles.empty() || !g->Tiles[0]) continue;
      const std::string& name = g->gameObject().name();
      bool movable = false;
      for (size_t i = 0; i < g->Tiles.size(); ++i) {
        game::TileScript* t = g->Tiles[i].get();
        if (!t) continue;
        movable = movable || IsMovable(t);
        // Each clickable tile gets its own action with its index, because tiles of one group may
        // react differently. Drags are listed once per group instead.
        if (IsClickable(t)) {
          SolutionAction c;
          c.kind = SolutionAction::Kind::CLICK;
          c.group = name;
          c.tileIndex = static_cast<int>(i);
          out.push_back(c);
        }
      }
      if (!movable) continue;
      const Vector3 forward = g->Tiles[0]->transform().forward();
      // Only axes within the tile's face are offered. With a forward of (0, -1, 0) these are +x,
      // -x, +z and -z, so maxCells of 3 gives 12 drags for the group.
      for (const std::string& axis : WorldAxesAlong(forward)) {
        for (int n = 1; n <= maxCells; ++n) {
          SolutionAction d;
          d.group = name;
          d.dir = axis;
          d.cells = n;
          out.push_back(d);
        }
      }
    }
    return out;
  }

 private:
  // The press must reach the tile meant: refused presses and tiles hidden behind others
  // from the camera are the solution's fault, not the game's.
  bool PressTaken(const engine::Ref<game::TileScript>& pressed, std::string& error) {
    // Read again through the reference, because the press may have destroyed the tile; the raw
    // pointer from before must not be used.
    game::TileScript* tile = pressed.get();
    game::TileGroupScript* group = tile ? tile->TileGroupParent.get() : nullptr;
    game::GameManagerScript* gm = play_->Manager();
    if (!tile)
      error = "the level moved on: the tile is gone";
    else if (!gm || !gm->isTileDrag)
      error = "the press was not taken";
    else if (group && group->tileToMoveWith.get() != tile)
      error = "the press landed on another tile";
    else
      return true;
    // A press that went wrong is still down and may have started something, so it is ended here
    // before the error is returned.
    play_->Release();
    Settle();
    return false;
  }

  // Finds the tile at the moment of the action, so a cell means whichever tile stands there after
  // the earlier actions, not the one the level began with.
  game::TileScript* Target(const SolutionAction& a, std::string& error) const {
    if (a.hasCell) {
      engine::GameObject* board = nullptr;
      // Without a board name the first plane found is used, so levels with several boards should
      // name one.
      if (a.board.empty()) {
        auto planes = engine::GameObject::FindObjectsOfType<game::PlaneAreaScript>();
        if (!planes.empty()) board = &planes.front()->gameObject();
      } else {
        board = engine::GameObject::Find(a.board);
      }
      if (!board) {
        error = "no board \"" + a.board + "\"";
        return nullptr;
      }
      // Rows run down the plane, hence the minus: column 2, row 3 is the local point (2, -3, 0),
      // turned into world space by the board's own transform.
      const Vector3 world = board->transform().TransformPoint(
          {static_cast<float>(a.col), -static_cast<float>(a.row), 0});
      game::TileScript* t = play_->TileAt(world);
      if (!t) error = "no tile on that cell now";
      return t;
    }
    game::TileGroupScript* g = play_->GroupNamed(a.group);
    if (!g || g->Tiles.empty()) {
      error = "no group \"" + a.group + "\" with tiles";
      return nullptr;
    }
    if (a.tileIndex >= 0) {
      if (a.tileIndex >= static_cast<int>(g->Tiles.size()) ||
          !g->Tiles[static_cast<size_t>(a.tileIndex)]) {
        error = "the group has no tile " + std::to_string(a.tileIndex);
        return nullptr;
      }
      return g->Tiles[static_cast<size_t>(a.tileIndex)].get();
    }
    // A click that gives no index goes to the group's first clickable tile. If there is none, the
    // first tile is pressed as for a drag.
    if (a.kind == SolutionAction::Kind::CLICK)
      for (const auto& t : g->Tiles)
        if (t && IsClickable(t.get())) return t.get();
    return g->Tiles[0].get();
  }

  // A world axis, or the axis the game reads from a screen direction for this tile.
  bool ResolveAxis(const std::string& dir, game::TileScript* tile, Vector3& axis,
                   std::string& error) const {
    bool known = false;
    for (const NamedAxis& a : kWorldAxes)
      if (dir == a.name) {
        axis = a.axis;
        known = true;
      }
    for (const NamedScreen& s : kScreenDirections)
      if (dir == s.name) {
        // The game measures drag angles in viewport units, each screen axis mapped to 0..1.
        const float w = static_cast<float>(std::max(1, engine::Screen::width()));
        const float h = static_cast<float>(std::max(1, engine::Screen::height()));
        // The sides of the screen change the angle of diagonals. At 1600 by 900, "up-right" is
        // atan2(1/900, 1/1600), about 61 degrees instead of 45, while "up" stays at 90.
        const float angle = std::atan2(s.pixels.y / h, s.pixels.x / w);
        axis = play_->Manager()->is3D
                   ? game::UtilHelper::DetectMoveVector3D(angle, tile->facingDirection)
                   : game::UtilHelper::DetectMoveVector2D(angle);
        known = true;
      }
    if (!known) {
      error = "unknown direction \"" + dir + "\"";
      return false;
    }
    // The tolerance matches WorldAxesAlong, so an axis offered by Candidates also passes here for
    // the same facing. A zero axis must be refused separately, as its dot product would pass.
    if (axis == Vector3::zero() ||
        std::fabs(Vector3::Dot(axis, tile->transform().forward())) > 0.1f) {
      error = "direction \"" + dir + "\" does not run along the tile's face";
      return false;
    }
    return true;
  }

  // Counts quiet frames in a row; motion sets the count back to 0, so with 12 wanted, a move on
  // the twelfth starts the count again. It stops at once when the level finishes, since there is
  // no board left to wait for.
  void WaitQuiet(int quietFrames, bool released) {
    int quiet = 0;
    for (int i = 0; i < kMaxWaitFrames && quiet < quietFrames; ++i) {
      play_->Step();
      if (play_->IsFinished()) return;
      quiet = BoardInMotion(released) ? 0 : quiet + 1;
    }
  }

  void Settle() { WaitQuiet(kQuietFramesReleased, /*released=*/true); }

  // Null when playing on someone else's harness, which then has to outlive this Player.
  std::unique_ptr<PlayHarness> owned_;
  PlayHarness* play_ = nullptr;
};

// Expects a fresh action: fields missing from the JSON keep their values in `a`, and the checks at
// the end read them. On failure `a` may be partly filled.
bool ParseAction(const json& j, SolutionAction& a, std::string& error) {
  if (!j.is_object()) {
    error = "an action is an object";
    return false;
  }
  const bool drag = j.contains("drag"), click = j.contains("click");
  // Equal flags mean both verbs or neither, and either case is refused.
  if (drag == click) {
    error = "an action has either \"drag\" or \"click\"";
    return false;
  }
  a.kind = drag ? SolutionAction::Kind::DRAG : SolutionAction::Kind::CLICK;
  const json& who = j.at(drag ? "drag" : "click");
  if (who.is_string()) {
    a.group = who.get<std::string>();
  } else if (who.is_array() && who.size() == 2 && who[0].is_number_integer() &&
             who[1].is_number_integer()) {
    a.hasCell = true;
    a.col = who[0].get<int>();
    a.row = who[1].get<int>();
  } else {
    error = "expected a group name or a cell [column, row]";
    return false;
  }
  // Walks over all fields so that a misspelt one is an error instead of being ignored. "dir" and
  // "cells" on a click also end up as unknown fields.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    if (key == "drag" || key == "click" || key == "note") {
      if (key == "note" && !v.is_string()) {
        error = "\"note\" is text";
        return false;
      }
    } else if (key == "board") {
      if (!v.is_string()) {
        error = "\"board\" is a board name";
        return false;
      }
      a.board = v.get<std::string>();
    } else if (key == "tile") {
      // The type test has to come first, because get<int>() throws on a string.
      if (!v.is_number_integer() || v.get<int>() < 0) {
        error = "\"tile\" is a tile index of the group";
        return false;
      }
      a.tileIndex = v.get<int>();
    } else if (key == "dir" && drag) {
      if (!v.is_string() || !IsDirectionName(v.get<std::string>())) {
        error = "\"dir\" is one of +x -x +y -y +z -z or a screen direction";
        return false;
      }
      a.dir = v.get<std::string>();
    } else if (key == "cells" && drag) {
      if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 32) {
        error = "\"cells\" is a whole number from 1 to 32";
        return false;
      }
      a.cells = v.get<int>();
    } else {
      error = "unknown field \"" + key + "\"";
      return false;
    }
  }
  // These checks combine several fields, so they wait until all have been read.
  if (a.hasCell && a.tileIndex >= 0) {
    error = "\"tile\" goes with a group name, not a cell";
    return false;
  }
  if (!a.hasCell && !a.board.empty()) {
    error = "\"board\" goes with a cell, not a group name";
    return false;
  }
  if (drag && a.dir.empty()) {
    error = "a drag needs \"dir\"";
    return false;
  }
  return true;
}

}  // namespace

// The axes at right angles to `forward`, with up to 0.1 of slack in the dot product for float
// error. `forward` should have length one. A slanted one such as (0.7, 0, 0.7) leaves only +y and
// -y.
std::vector<std::string> WorldAxesAlong(engine::Vector3 forward) {
  std::vector<std::string> out;
  for (const NamedAxis& axis : kWorldAxes)
    if (std::fabs(Vector3::Dot(axis.axis, forward)) <= 0.1f) out.push_back(axis.name);
  return out;
}

std::vector<std::string> ScreenDirections() {
  std::vector<std::string> out;
  for (const NamedScreen& s : kScreenDirections) out.push_back(s.name);
  return out;
}

// Works on the caller's harness in its current state: nothing is loaded, and the harness is not
// destroyed with the temporary Player.
bool PlayAction(PlayHarness& play, const SolutionAction& action, std::string& error) {
  Player player(play);
  return player.Apply(action, error);
}

bool ParseSolutionAction(const std::string& text, SolutionAction& out, std::string& error) {
  const json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  // Reset first, so fields of an action previously held in `out` cannot mix with the new one. Text
  // that is not JSON leaves `out` as it was.
  out = SolutionAction();
  return ParseAction(j, out, error);
}

// Writes the form ParseAction reads, for example {"drag": [2, 3], "dir": "+x", "cells": 2}. Names
// go through dump() so that quotes in them are escaped. A cell count of 1 is left out, so reading
// it back relies on the struct's default.
std::string SolutionAction::ToJson() const {
  const char* verb = kind == Kind::DRAG ? "drag" : "click";
  std::ostringstream s;
  s << "{\"" << verb << "\": ";
  if (hasCell) {
    s << "[" << col << ", " << row << "]";
    if (!board.empty()) s << ", \"board\": " << json(board).dump();
  } else {
    s << json(group).dump();
    if (tileIndex >= 0) s << ", \"tile\": " << tileIndex;
  }
  if (kind == Kind::DRAG) {
    s << ", \"dir\": " << json(dir).dump();
    if (cells != 1) s << ", \"cells\": " << cells;
  }
  s << "}";
  return s.str();
}

// Stops at the first error. `out` is cleared at the start and may then hold the levels read before
// the error, so use it only on success.
bool ParseSolutions(const std::string& text, std::map<std::string, Solution>& out,
                    std::string& error) {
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
      SolutionAction a;
      std::string why;
      if (!ParseAction(it.value()[i], a, why)) {
        // Actions are counted from 1 in messages, here and in Verify.
        error = it.key() + ": action " + std::to_string(i + 1) + ": " + why;
        return false;
      }
      solution.push_back(a);
    }
    out[it.key()] = std::move(solution);
  }
  return true;
}

bool ReadSolutionsFile(const std::filesystem::path& path, std::map<std::string, Solution>& out,
                       std::string& error) {
  std::string text;
  const engine::DataFileStatus status = engine::ReadDataFile(path, 4 << 20, text);
  if (status != engine::DataFileStatus::OK) {
    error = path.string() + ": " + engine::DescribeDataFileStatus(status);
    return false;
  }
  if (!ParseSolutions(text, out, error)) {
    // Puts the file in front of the level and action already named, giving "path: level: action 3:
    // reason".
    error = path.string() + ": " + error;
    return false;
  }
  return true;
}

// Follows LevelsFolder, so a folder set for this world also changes which solutions are read.
std::filesystem::path SolutionsFilePath() {
  return LevelsFolder() / "solutions.json";
}

namespace {

VerifyResult Verify(Player& player, const Solution& solution, std::string* trace) {
  VerifyResult result;
  std::string error;
  // A level solved before any action would make every solution look right, so it fails here.
  if (player.Solved()) {
    result.message = "already solved at the start";
    return result;
  }
  if (solution.empty()) {
    result.message = "no actions in its solution";
    return result;
  }
  for (size_t i = 0; i < solution.size(); ++i) {
    const SolutionAction& a = solution[i];
    if (!player.Apply(a, error)) {
      result.message = "action " + std::to_string(i + 1) + " " + a.ToJson() + ": " + error;
      return result;
    }
    // Set only after the action succeeded: if the third one fails, this stays at 2.
    result.actionsPlayed = static_cast<int>(i + 1);
    if (trace) *trace += "after " + a.ToJson() + ":\n" + player.play().StateSummary();
    // Leftover actions are a failure, which keeps stored solutions free of steps that are not
    // needed.
    if (player.Finished() && i + 1 < solution.size()) {
      result.message = "finished after action " + std::to_string(i + 1) + " of " +
                       std::to_string(solution.size()) + "; drop the rest";
      return result;
    }
  }
  if (!player.Finished()) {
    result.message = "not finished after its " + std::to_string(solution.size()) +
                     " actions; unsatisfied or in conflict:";
    for (game::TileScript* t : player.play().Tiles()) {
      if (game::GameManagerScript::IsTileSatisfied(*t)) continue;
      result.message += " " +
                        (t->TileGroupParent ? t->TileGroupParent->gameObject().name() + "/" : "") +
                        t->gameObject().name();
    }
    return result;
  }
  result.ok = true;
  result.message = "finished in " + std::to_string(solution.size()) + " actions";
  return result;
}

}  // namespace

VerifyResult VerifyLevel(const std::string& level, const Solution& solution, bool trace) {
  Player player;
  std::string error;
  if (!player.Start(level, error)) {
    VerifyResult result;
    result.message = "does not load: " + error;
    return result;
  }
  std::string steps;
  VerifyResult result = Verify(player, solution, trace ? &steps : nullptr);
  // With a trace this holds the summaries after each played action, otherwise only the board at
  // the end.
  result.finalState = trace ? steps : player.play().StateSummary();
  return result;
}

// The queue holds action lists, not scenes, so each board is rebuilt by loading the level and
// replaying. Expanding one path with 40 candidates takes up to 41 loads, which makes the budget
// matter. Shorter paths come first, so a result has the fewest actions among the boards explored.
SearchResult SearchSolution(const std::string& level, int stateBudget, int maxCells) {
  SearchResult result;
  std::string error;
  auto replay = [&](const Solution& path, Player& player) {
    if (!player.Start(level, error)) return false;
    for (const SolutionAction& a : path) {
      std::string ignored;
      // Errors are ignored because each action on a queued path already succeeded when it was
      // first tried from the same start.
      player.Apply(a, ignored);
    }
    return true;
  };

  Player root;
  if (!replay({}, root)) {
    result.message = "does not load: " + error;
    return result;
  }
  if (root.Solved()) {
    result.message = "already solved at the start";
    return result;
  }
  std::set<std::string> seen{root.StateKey()};
  std::deque<Solution> queue{Solution{}};
  result.statesSeen = 1;
  while (!queue.empty()) {
    // Copied, since pop_front destroys the queue's own entry.
    const Solution path = queue.front();
    queue.pop_front();
    std::vector<SolutionAction> candidates;
    {
      // Lives only for this block; the candidates are plain values that do not refer to its tiles.
      Player here;
      if (!replay(path, here)) break;
      candidates = here.Candidates(maxCells);
    }
    for (const SolutionAction& a : candidates) {
      Player next;
      if (!replay(path, next)) break;
      std::string why;
      // An action that cannot be played or moves nothing leads to no new board, so it is dropped
      // without counting.
      if (!next.Apply(a, why)) continue;
      Solution longer = path;
      longer.push_back(a);
      // Tested before the repeat check, so a finishing action cannot be thrown away because its
      // key was seen before.
      if (next.Finished()) {
        result.found = true;
        result.solution = longer;
        result.message = "found after " + std::to_string(result.statesSeen) + " states";
        return result;
      }
      // This board was already reached by a path at least as short, so following it again would
      // gain nothing.
      if (!seen.insert(next.StateKey()).second) continue;
      // The start counts as the first state. With a budget of 500 the search stops on meeting the
      // 500th distinct board, which is itself not explored further.
      if (++result.statesSeen >= stateBudget) {
        result.budgetExhausted = true;
        result.message = "no solution within " + std::to_string(stateBudget) + " states (depth " +
                         std::to_string(longer.size()) + ")";
        return result;
      }
      queue.push_back(std::move(longer));
    }
  }
  if (result.message.empty())
    result.message = "no solution: all " + std::to_string(result.statesSeen) + " states tried";
  return result;
}

}  // namespace content
