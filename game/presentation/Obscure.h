// Draw-order override: every renderer among its children draws in render queue 2002, after
// the ordinary opaque scene.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class Obscure : public engine::Component {
 public:
  static constexpr int kRenderQueue = 2002;
  void Start() override;
};

}  // namespace game
