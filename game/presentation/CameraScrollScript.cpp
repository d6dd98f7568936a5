#include "game/presentation/CameraScrollScript.h"

#include "engine/Input.h"
#include "engine/Time.h"
#include "game/flow/UIScript.h"

namespace game {

void CameraScrollScript::Start() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  bottomLeft = cam->ViewportToWorldPoint({0, 0, 0});
  topRight = cam->ViewportToWorldPoint({1, 1, 0});
  cameraMinX = bottomLeft.x;
  cameraMaxX = topRight.x;
  cameraMinY = bottomLeft.y;
  cameraMaxY = topRight.y;
}

void CameraScrollScript::Update() {
  if (engine::Application::isMobilePlatform()) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Vector2 pointer = engine::Input::mousePosition();
  const bool held = engine::Input::GetMouseButton(1);
  const float wheel = engine::Input::mouseScrollDelta().y;
  // The menu covers the level: its wheel scrolls the level list, and the view stays put.
  const UIScript* menu = held || wheel != 0 ? UIScript::Get() : nullptr;
  if (menu && menu->IsMenuOpened()) {
    panning_ = false;
    lastPointer_ = pointer;
    return;
  }
  if (held) {
    if (panning_ && engine::Screen::height() > 0) {
      // Pixels to world units of the view, so the board keeps pace with the pointer.
      const float perPixel =
          2 * cam->orthographicSize / static_cast<float>(engine::Screen::height());
      const engine::Vector2 moved = (pointer - lastPointer_) * perPixel * panSpeed;
      engine::Transform& t = cam->transform();
      t.SetPosition(t.position() + t.right() * moved.x + t.up() * moved.y);
    }
    panning_ = true;
  } else {
    panning_ = false;
  }
  lastPointer_ = pointer;
  if (wheel > 0 && cam->orthographicSize > minZoom) cam->orthographicSize -= kZoomStep;
  if (wheel < 0 && cam->orthographicSize < maxZoom) cam->orthographicSize += kZoomStep;
}

}  // namespace game
