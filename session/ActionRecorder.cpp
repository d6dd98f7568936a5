#include "session/ActionRecorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "game/input/TileTouchCollider.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/Targets.h"

namespace session {

namespace {

using engine::Vector3;

// The world axis a move's direction runs along, by the solutions file's name.
std::string AxisName(Vector3 d) {
  static const std::array<const char*, 6> kNames{"+x", "-x", "+y", "-y", "+z", "-z"};
  const float length = d.magnitude();
  if (length < 1e-4f) return "";
  for (const char* name : kNames)
    if (Vector3::Dot(*WorldAxis(name), d) > 0.9f * length) return name;
  return "";
}

}  // namespace

ActionRecorder::TilePick ActionRecorder::Pick(const game::TileGroupScript& group,
                                              const game::TileScript* tile) {
  TilePick pick;
  bool clickableBefore = false;
  for (size_t i = 0; i < group.Tiles.size(); ++i) {
    const game::TileScript* t = group.Tiles[i].get();
    if (t == tile) {
      pick.index = static_cast<int>(i);
      pick.defaultDrag = i == 0;
      pick.defaultClick = !clickableBefore && IsClickable(*t);
      break;
    }
    clickableBefore = clickableBefore || (t && IsClickable(*t));
  }
  return pick;
}

void ActionRecorder::Begin(game::TileScript* tile) {
  *this = ActionRecorder();
  game::TileGroupScript* group = tile ? tile->TileGroupParent.get() : nullptr;
  if (!group) return;
  pressed_ = group;
  tile_ = tile;
  clickTile_ = tile;
  moveFrom_ = tile->transform().position();
  group_ = group->gameObject().name();
  const TilePick pick = Pick(*group, tile);
  tileIndex_ = pick.index;
  defaultDragTile_ = pick.defaultDrag;
  defaultClickTile_ = pick.defaultClick;
  Observe();
}

void ActionRecorder::Observe() {
  game::TileGroupScript* group = pressed_.get();
  if (!group) return;
  // The release goes to the tile the drag moved with last; let go at once (no move under
  // way), near the press, it is a click.
  if (group->isDrag) {
    if (const game::TileTouchCollider* dragged = group->draggedTile.get())
      clickTile_ = dragged->TileParent.get();
  } else if (wasDragging_ && !group->isAnimating && !runs_.empty()) {
    releasedAsClick_ = group->ReleaseIsClick();
  }
  wasDragging_ = group->isDrag;
  // A drag's move starts while the pointer is held, with the direction the game read; a
  // click's turn starts on the release.
  const bool started = group->isAnimating && !wasAnimating_;
  wasAnimating_ = group->isAnimating;
  if (!started || !group->isDrag) return;
  const std::string dir = AxisName(group->lastDragDirection);
  if (dir.empty()) return;
  // The face as the game last read it: a roll under way has already tipped the tile.
  const game::TileScript* with = group->tileToMoveWith.get();
  const int face = with ? static_cast<int>(with->facingDirection) : -1;
  // A turn of the pointer, or a move on the next face after a roll, starts the next run.
  const bool sameRun = !runs_.empty() && runs_.back().dir == dir && runs_.back().face == face;
  CountLastMove(sameRun);
  if (!sameRun) runs_.push_back({dir, face, 0});
  uncounted_ = true;
}

void ActionRecorder::CountLastMove(bool runGoesOn) {
  if (!uncounted_ || runs_.empty()) return;
  uncounted_ = false;
  const game::TileScript* tile = tile_.get();
  const Vector3 at = tile ? tile->transform().position() : moveFrom_;
  int cells = 1;
  if (runGoesOn) {
    // Ice may have carried the move over several cells, and the pointer must get past them
    // for the run's next move: as far as the tile went along the run, from where its move was
    // first seen (a little into it) to where the next one was. A roll goes half a cell along.
    const float along = Vector3::Dot(at - moveFrom_, *WorldAxis(runs_.back().dir));
    cells = std::max(1, static_cast<int>(std::floor(along + 0.3f)));
  }
  runs_.back().cells += cells;
  moveFrom_ = at;
}

MoveList ActionRecorder::Finish(bool& exact, bool clickChanged) {
  CountLastMove(false);
  exact = !group_.empty();
  const std::string name = group_.empty() ? "?" : group_;
  if (runs_.empty()) return {Move::Click(name, defaultClickTile_ ? -1 : tileIndex_)};
  MoveList moves;
  for (const Run& run : runs_) {
    Move m = Move::Drag(name, run.dir, run.cells);
    if (!defaultDragTile_) m.tileIndex = tileIndex_;
    moves.push_back(std::move(m));
  }
  const game::TileScript* clicked = clickTile_.get();
  const game::TileGroupScript* clickGroup = clicked ? clicked->TileGroupParent.get() : nullptr;
  // The release ends every drag and may change the board by that alone: only a tile that
  // reacts to clicks can have been clicked.
  if (releasedAsClick_ && clickChanged && clickGroup && IsClickable(*clicked)) {
    const TilePick pick = Pick(*clickGroup, clicked);
    moves.push_back(
        Move::Click(clickGroup->gameObject().name(), pick.defaultClick ? -1 : pick.index));
  }
  return moves;
}

}  // namespace session
