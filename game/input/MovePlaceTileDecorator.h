// A decorative object of the board; one standing over a move place skips its fly-in.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class MovePlaceTileDecorator : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace game
