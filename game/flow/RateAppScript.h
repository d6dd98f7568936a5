// The rate-the-game prompt of a level scene. Prompts 1, 2 and 3 each ask the system for a
// review once in the game's life (prompt 3 only once 90 levels are done); any other number
// asks at every start of its scene.
#pragma once

#include <cstdint>

#include "engine/SceneGraph.h"

namespace game {

class RateAppScript : public engine::Component {
 public:
  static constexpr int kProgressForThird = 90;

  int32_t showNumber = 1;

  static RateAppScript* Get();
  // The level manager calls it at every start of the level.
  void TryShowRateDialogPick();
  void TryShowRateDialogAndroid();
};

}  // namespace game
