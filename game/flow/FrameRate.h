// Pins the frame rate the game asks the display for.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class FrameRate : public engine::Component {
 public:
  static constexpr int kTargetFrameRate = 60;
  void Start() override;
};

}  // namespace game
