// Pan and zoom with a mouse: the secondary button drags the view, the wheel zooms between the
// level's limits in steps of 0.5. Phones have no mouse: nothing happens there.
#pragma once

#include "engine/Camera.h"
#include "engine/SceneGraph.h"

namespace game {

class CameraScrollScript : public engine::Component {
 public:
  // Orthographic sizes.
  float maxZoom = 10, minZoom = 1;
  // The view moves by the pointer's movement times this: -1 moves the board with the pointer.
  float panSpeed = -1;
  static constexpr float kZoomStep = 0.5f;
  // The view's corners when the level started, for reference.
  engine::Vector3 bottomLeft, topRight;
  float cameraMinX = 0, cameraMaxX = 0, cameraMinY = 0, cameraMaxY = 0;

  void Start() override;
  void Update() override;

 private:
  engine::Vector2 lastPointer_;
  bool panning_ = false;
};

}  // namespace game
