// The spinning beam part of a segment.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class LaserBeamScript : public engine::Component {
 public:
  bool isKilled = false;

  void Start() override;
  void KillAnimation();

 private:
  void Spin();
};

}  // namespace game
