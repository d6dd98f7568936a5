// Turns the pointer into a touch on one tile and handles the back key.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class GameManagerScript;
class TileTouchCollider;

class TouchManager : public engine::Component {
 public:
  engine::Ref<TileTouchCollider> touchedTileCollider;
  // The tile the last press went to, kept after the release: a tap pressed and let go
  // within one frame is still known to whoever writes the action down.
  engine::Ref<TileTouchCollider> pressedTileCollider;
  // The pointer went down and this manager has not seen it go up yet.
  bool isTouch = false;
  // Per scene: while set, all input is ignored, the back key included.
  bool isTouchLock = false;

  static TouchManager* Get();
  void SetTouchLock(bool state) { isTouchLock = state; }
  TileTouchCollider* RaycastForTile();

  void Update() override;

 private:
  void HandleBackKey();
  // Picks a tile and hands it the press; true when one was found.
  bool TryTouchTile();
  // While the pointer is down: a touch on a tile once one is under it, or handed to the tile
  // under it when the touched one is blocked the way the drag goes.
  void HoldTouch(GameManagerScript* manager);
  // The press in progress began on the UI: no tile takes it.
  bool pressOnUI_ = false;
};

}  // namespace game
