// Writes a player's action down as moves while it is played, from what the pointer did to
// the board: the pressed tile, then each move the drag started (its direction, one cell
// each). A drag that turns, or goes on after a roll onto the next face, is written as one
// move for each of its straight runs, in order: played one after the other they make the
// same action. Nothing is replayed and the board is never touched, so the action's animations
// run on as the player sees them.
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
  // The action as moves: a click, or a drag a straight run. `exact` is false when they
  // cannot say it (the press reached no tile the moves can name).
  MoveList Finish(bool& exact);
  const std::string& group() const { return group_; }

 private:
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
  std::vector<Run> runs_;
};

}  // namespace session
