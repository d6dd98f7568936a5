#include "game/networks/MultiPlaneRotatorConnector.h"

namespace game {

void MultiPlaneRotatorConnector::Rotate(bool state) {
  if (state == isRotated) return;
  isRotated = state;
  // The board's quarter turn belongs to the pivot areas, which plug in here.
}

}  // namespace game
