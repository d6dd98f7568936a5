// Who a move presses, and the moves a board offers a player now.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "session/Move.h"

namespace game {
class TileScript;
class TileGroupScript;
}  // namespace game

namespace session {

class Session;

// A drag's pointer ends this far beyond its last cell: far enough ahead for every move of the
// drag, too close to start one more.
constexpr float kPointerBeyond = 0.2f;
// A held drag is over once nothing has moved for longer than a move's cooldown; a released
// one once nothing has moved for a few frames.
constexpr int kQuietFramesHeld = 12;
constexpr int kQuietFramesReleased = 3;

// Tiles whose group a drag can move.
bool IsMovable(const game::TileScript& tile);
// A tile whose feature acts on a click (a rotator, a plane button, the character), or one that
// turns in place.
bool IsClickable(const game::TileScript& tile);

// The tile standing at a world point (within 0.1), the group of a name; or none.
game::TileScript* TileAt(engine::Vector3 world);
game::TileGroupScript* GroupNamed(const std::string& name);

// The tile a move presses on the loaded board, or none and `error`.
game::TileScript* FindMoveTarget(const Move& move, std::string& error);

// Where the pointer of a drag on `tile` ends, in viewport points: along the move's world
// axis, or the axis the game reads from its screen direction on that tile's face. False and
// `error` when the direction does not run along the face.
bool DragEnd(const Session& s, const Move& m, const game::TileScript& tile, engine::Vector2& end,
             std::string& error);

// Every move a player could start now, in a fixed order: groups by name; per group a click on
// each tile that reacts to clicks, then drags along each world axis of its face by 1 to
// `maxCells` cells.
MoveList CandidateMoves(int maxCells);

}  // namespace session
