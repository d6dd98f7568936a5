// Marks the far end of a beam segment's part; only its position is used.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class EndOfLaserTransform : public engine::Component {
 public:
  void Start() override { gameObject().SetActive(false); }
};

}  // namespace game
