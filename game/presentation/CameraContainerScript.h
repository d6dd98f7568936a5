// Marks the persistent camera rig: the first one survives scene loads, a second one arriving
// with a newly loaded scene removes itself.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class CameraContainerScript : public engine::Component {
 public:
  static CameraContainerScript* Get();
  void Awake() override;
};

}  // namespace game
