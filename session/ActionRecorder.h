// Writes a player's action down as moves while it is played, from what the pointer did to
// the board: the pressed tile, then each move the drag started (its direction, one cell
// each). A drag that turns, or goes on after a roll onto the next face, is written as one
// move for each of its straight runs, in order: played one after the other they make the
// same action. A drag let go back close to where it was pressed is also a click (of the tile
// the drag last moved with): when that click changed the board it is written after the runs.
// Nothing is replayed and the board is never touched, so the action's animations run on as the
// player sees them.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "session/Move.h"

namespace game {
class TileGroupScript;
class TileScript;
}  // namespace game

namespace session {

class ActionRecorder {
 public:
  // The press of an action on `tile` (none: a press that reached no tile).
  void Begin(game::TileScript* tile);
  // After every step while the action is open.
  void Observe();
  // The drag was let go as a click (see above); whether it changed the board the caller tells
  // Finish.
  bool releasedAsClick() const { return releasedAsClick_; }
  // The action as moves: a click, or a drag a straight run, and then the release's click
  // when `clickChanged`. `exact` is false when they cannot say it (the press reached no tile
  // the moves can name).
  MoveList Finish(bool& exact, bool clickChanged = false);
  const std::string& group() const { return group_; }

 private:
  // How a move names a tile of a group: its index, and whether it is the one a drag or a
  // click of the group takes anyway.
  struct TilePick {
    int index = -1;
    bool defaultDrag = true, defaultClick = true;
  };
  static TilePick Pick(const game::TileGroupScript& group, const game::TileScript* tile);

  // Moves in one direction on one face.
  struct Run {
    std::string dir;
    int face = -1;
    int cells = 0;
  };

  // Adds the cells of the last move started. The last of a run takes one: the pointer need
  // go no further than where the game read the move, whatever the ice then did.
  void CountLastMove(bool runGoesOn);

  engine::Ref<game::TileGroupScript> pressed_;
  engine::Ref<game::TileScript> tile_;
  engine::Vector3 moveFrom_;  // where the pressed tile was when the last move started
  bool uncounted_ = false;
  std::string group_;
  int tileIndex_ = -1;
  bool defaultDragTile_ = true, defaultClickTile_ = true;
  bool wasAnimating_ = false;
  bool wasDragging_ = false;
  bool releasedAsClick_ = false;
  engine::Ref<game::TileScript> clickTile_;  // the tile a release as a click goes to
  std::vector<Run> runs_;
};

}  // namespace session
