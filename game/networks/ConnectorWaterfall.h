// A decoration under an arm. It starts at scale zero and a show leaves it there; a hide
// shrinks it back to zero.
#pragma once

#include "engine/Math.h"
#include "engine/SceneGraph.h"

namespace game {

class ConnectorWaterfall : public engine::Component {
 public:
  static constexpr float kHideTime = 0.2f;

  engine::Vector3 originalScale{1, 1, 1};

  void Awake() override;
  void Show(bool state);
};

}  // namespace game
