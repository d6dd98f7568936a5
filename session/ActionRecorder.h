// Writes a player's action down as a move while it is played, from what the pointer did to
// the board: the pressed tile, then each move the drag started (its direction, one cell
// each). Nothing is replayed and the board is never touched, so the action's animations run
// on as the player sees them.
#pragma once

#include <string>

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
  // The action as a move; `exact` is false when the drag turned midway or went on after a
  // roll, which one move of the solutions file cannot say (the move then holds its first
  // straight run).
  Move Finish(bool& exact);
  const std::string& group() const { return group_; }

 private:
  engine::Ref<game::TileGroupScript> pressed_;
  std::string group_;
  int tileIndex_ = -1;
  bool defaultDragTile_ = true, defaultClickTile_ = true;
  bool wasAnimating_ = false;
  std::string dir_;   // the first move's
  int moves_ = 0;     // moves the drag started, in every direction
  int straight_ = 0;  // moves of the first straight run
  bool turned_ = false;
  engine::Vector3 firstDir_;
  int firstFace_ = -1;
};

}  // namespace session
