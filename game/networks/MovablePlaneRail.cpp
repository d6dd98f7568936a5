#include "game/networks/MovablePlaneRail.h"

namespace game {

void MovablePlaneRail::Move(bool state) {
  if (state == isMoved) return;
  isMoved = state;
  // The board's slide belongs to the pivot areas, which plug in here.
}

}  // namespace game
