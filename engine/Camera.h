// The orthographic camera. Screen points are pixels with the origin bottom left; viewport
// points run 0..1 on each axis, origin bottom left; z of a screen or viewport point is the
// distance in front of the camera along its forward vector.
#pragma once

#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/SceneGraph.h"

namespace engine {

class Camera : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 5;  // half the view height in world units
  float nearClipPlane = -100;
  float farClipPlane = 1000;
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1};
  // Viewport rectangle on the screen (0..1); the main camera covers it all.
  float rectX = 0, rectY = 0, rectW = 1, rectH = 1;

  Camera();
  ~Camera() override;

  // The enabled camera on an active object tagged "MainCamera"; else the first enabled camera.
  static Camera* main();

  float aspect() const;  // pixel width / pixel height
  int pixelWidth() const;
  int pixelHeight() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // Starts on the near plane under the point and runs along the camera's forward vector.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  Matrix4x4 viewMatrix() const;        // world to camera (camera looks along +z)
  Matrix4x4 projectionMatrix() const;  // camera to clip, for the renderer
};

}  // namespace engine
