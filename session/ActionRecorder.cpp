#include "session/ActionRecorder.h"

#include <array>
#include <cmath>
#include <optional>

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

bool Same(Vector3 a, Vector3 b) {
  return Vector3::Distance(a, b) < 0.1f;
}

}  // namespace

void ActionRecorder::Begin(game::TileScript* tile) {
  *this = ActionRecorder();
  game::TileGroupScript* group = tile ? tile->TileGroupParent.get() : nullptr;
  if (!group) return;
  pressed_ = group;
  group_ = group->gameObject().name();
  bool clickableBefore = false;
  for (size_t i = 0; i < group->Tiles.size(); ++i) {
    const game::TileScript* t = group->Tiles[i].get();
    if (t == tile) {
      tileIndex_ = static_cast<int>(i);
      defaultDragTile_ = i == 0;
      defaultClickTile_ = !clickableBefore && IsClickable(*t);
      break;
    }
    clickableBefore = clickableBefore || (t && IsClickable(*t));
  }
  Observe();
}

void ActionRecorder::Observe() {
  game::TileGroupScript* group = pressed_.get();
  if (!group) return;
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
  if (moves_ == 0) {
    dir_ = dir;
    firstDir_ = *WorldAxis(dir);
    firstFace_ = face;
  } else if (!Same(*WorldAxis(dir), firstDir_) || face != firstFace_) {
    // The pointer turned, or went on after a roll onto the next face: one move of the
    // solutions file ends its drag there.
    turned_ = true;
  }
  ++moves_;
  if (!turned_) ++straight_;
}

Move ActionRecorder::Finish(bool& exact) {
  exact = !turned_ && !group_.empty();
  const std::string name = group_.empty() ? "?" : group_;
  if (moves_ == 0) return Move::Click(name, defaultClickTile_ ? -1 : tileIndex_);
  Move m = Move::Drag(name, dir_, straight_);
  if (!defaultDragTile_) m.tileIndex = tileIndex_;
  return m;
}

}  // namespace session
