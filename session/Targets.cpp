/*
 * Links the text form of a move to the live scene: finds the tile it presses, works out where its
 * drag ends on screen, and lists the moves a board offers. CandidateMoves names groups and tile
 * indexes rather than holding pointers; FindMoveTarget looks them up again, and DragEnd needs a
 * tile found that way. Each call searches the scene afresh, so a returned tile describes the board
 * only as it stands then.
 */
#include "session/Targets.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
#include "session/Session.h"

namespace session {

using engine::Vector2;
using engine::Vector3;

game::TileScript* TileAt(Vector3 world) {
  for (game::TileScript* t : engine::GameObject::FindObjectsOfType<game::TileScript>())
    if (Vector3::Distance(t->transform().position(), world) < 0.1f) return t;
  return nullptr;
}

game::TileGroupScript* GroupNamed(const std::string& name) {
  for (game::TileGroupScript* g : engine::GameObject::FindObjectsOfType<game::TileGroupScript>())
    if (g->gameObject().name() == name) return g;
  return nullptr;
}

bool IsMovable(const game::TileScript& t) {
  return t.tileMovingType == game::ETileMovingType::MOVABLE ||
         t.tileMovingType == game::ETileMovingType::MOVABLE_ROTABLE;
}

// A MOVABLE_ROTABLE tile passes both this and IsMovable, so CandidateMoves offers it a click as
// well as its group's drags.
bool IsClickable(const game::TileScript& t) {
  if (t.tileMovingType == game::ETileMovingType::UNMOVABLE_ROTABLE ||
      t.tileMovingType == game::ETileMovingType::MOVABLE_ROTABLE)
    return true;
  return t.tileTouchCollider && t.tileTouchCollider->featureTouch.ReactsToClick();
}

game::TileScript* FindMoveTarget(const Move& m, std::string& error) {
  if (m.hasCell) {
    engine::GameObject* board = nullptr;
    if (m.board.empty()) {
      auto planes = engine::GameObject::FindObjectsOfType<game::PlaneAreaScript>();
      if (!planes.empty()) board = &planes.front()->gameObject();
    } else {
      board = engine::GameObject::Find(m.board);
    }
    if (!board) {
      error = "no board \"" + m.board + "\"";
      return nullptr;
    }
    // Rows count downwards while local y grows upwards: column 2, row 3 is the local point (2, -3,
    // 0).
    const Vector3 world = board->transform().TransformPoint(
        {static_cast<float>(m.col), -static_cast<float>(m.row), 0});
    game::TileScript* t = TileAt(world);
    if (!t) error = "no tile on that cell now";
    return t;
  }
  game::TileGroupScript* g = GroupNamed(m.group);
  if (!g || g->Tiles.empty()) {
    error = "no group \"" + m.group + "\" with tiles";
    return nullptr;
  }
  // A negative index means the move names no particular tile.
  if (m.tileIndex >= 0) {
    if (m.tileIndex >= static_cast<int>(g->Tiles.size()) ||
        !g->Tiles[static_cast<size_t>(m.tileIndex)]) {
      error = "the group has no tile " + std::to_string(m.tileIndex);
      return nullptr;
    }
    return g->Tiles[static_cast<size_t>(m.tileIndex)].get();
  }
  // Without an index, a click takes the first tile that reacts to one; drags go on to the group's
  // first tile.
  if (m.kind == Move::Kind::CLICK)
    for (const auto& t : g->Tiles)
      if (t && IsClickable(*t)) return t.get();
  return g->Tiles[0].get();
}

bool DragEnd(const Session& s, const Move& m, const game::TileScript& tile, Vector2& end,
             std::string& error) {
  Vector3 axis;
  if (std::optional<Vector3> world = WorldAxis(m.dir)) {
    axis = *world;
  } else if (std::optional<Vector2> screen = ScreenDirection(m.dir)) {
    // The game measures drag angles in viewport units, each screen axis mapped to 0..1.
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    // Dividing by the window's size tilts diagonals: (1, 1) in a 1600x800 window gives
    // atan2(1/800, 1/1600), about 63 degrees instead of 45.
    const float angle = std::atan2(screen->y / h, screen->x / w);
    const game::GameManagerScript* gm = s.Manager();
    axis = gm && gm->is3D ? game::UtilHelper::DetectMoveVector3D(angle, tile.facingDirection)
                          : game::UtilHelper::DetectMoveVector2D(angle);
  } else {
    error = "unknown direction \"" + m.dir + "\"";
    return false;
  }
  // The tile's forward is its face's normal, so an axis along the face has a dot product near 0. A
  // tile facing z takes x (0) and refuses z (1 or -1).
  if (axis == Vector3::zero() || std::fabs(Vector3::Dot(axis, tile.transform().forward())) > 0.1f) {
    error = "direction \"" + m.dir + "\" does not run along the tile's face";
    return false;
  }
  // Measured from the tile's own position: a drag of 2 cells ends 2.2 units away.
  end = s.WorldToViewport(tile.transform().position() +
                          axis * (static_cast<float>(m.cells) + kPointerBeyond));
  return true;
}

MoveList CandidateMoves(int maxCells) {
  std::vector<game::TileGroupScript*> groups =
      engine::GameObject::FindObjectsOfType<game::TileGroupScript>();
  // Sorting frees the order from the scene's; the solver tries candidates in this order, so it
  // decides which of several equally short solutions is found.
  std::sort(groups.begin(), groups.end(),
            [](auto* a, auto* b) { return a->gameObject().name() < b->gameObject().name(); });
  MoveList out;
  for (game::TileGroupScript* g : groups) {
    if (g->Tiles.empty() || !g->Tiles[0]) continue;
    const std::string& name = g->gameObject().name();
    bool movable = false;
    for (size_t i = 0; i < g->Tiles.size(); ++i) {
      game::TileScript* t = g->Tiles[i].get();
      // Empty slots are skipped but still counted, so `i` stays the index FindMoveTarget expects.
      if (!t) continue;
      movable = movable || IsMovable(*t);
      if (IsClickable(*t)) out.push_back(Move::Click(name, static_cast<int>(i)));
    }
    // Held by a character's hands, a group drags with its partners whatever its tiles are.
    if (!movable && !g->IsGroupped()) continue;
    // Lengths must rise one after another within an axis: the solver drops the longer drags once
    // one goes no further than the last.
    for (const std::string& axis : WorldAxesAlong(g->Tiles[0]->transform().forward()))
      for (int n = 1; n <= maxCells; ++n) out.push_back(Move::Drag(name, axis, n));
  }
  return out;
}

}  // namespace session
