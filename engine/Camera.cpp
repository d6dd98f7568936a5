/*
 * Converts points between world, viewport and screen for an orthographic camera, and picks the
 * main camera from a list kept per world. Screen and world conversions meet in viewport space, and
 * z passes through them as a plain distance, with no perspective divide. The rounded pixel size
 * sets the aspect, which the projection and the point conversions share.
 */
#include "engine/Camera.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

namespace {
// Cameras in creation order, so the main camera is found without a scene walk.
struct CameraList {
  std::vector<Camera*> cameras;
};

std::vector<Camera*>& Cameras(World& world) {
  return world.Module<CameraList>(internal::ModuleId::CAMERAS).cameras;
}
}  // namespace

Camera::Camera() {
  Cameras(world()).push_back(this);
}

// The list holds raw pointers, so a camera must leave it before its memory goes, or main() would
// read a dead one.
Camera::~Camera() {
  auto& list = Cameras(world());
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Among several tagged cameras the earliest created wins; null when no camera qualifies.
Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Cameras(World::Current())) {
    if (!c->isActiveAndEnabled() || c->gameObject().isDestroyed()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const {
  // Adding 0.5 rounds to the nearest pixel: 1081 * 0.5 gives 541. The minimum of 1 keeps the
  // divisions by this size defined.
  return std::max(1, static_cast<int>(static_cast<float>(Screen::width()) * rectW + 0.5f));
}
int Camera::pixelHeight() const {
  return std::max(1, static_cast<int>(static_cast<float>(Screen::height()) * rectH + 0.5f));
}
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::viewMatrix() const {
  // The camera's scale never distorts the view.
  const Transform& t = transform();
  return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  // Size 5 on 1920x1080 gives h = 5 and w of about 8.89.
  float h = orthographicSize, w = orthographicSize * aspect();
  return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = transform();
  Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
  // With h = 5, a local y of -5 maps to 0, 0 to 0.5 and 5 to 1. A zero orthographicSize would
  // divide by zero.
  float h = orthographicSize, w = orthographicSize * aspect();
  return {(local.x / w + 1.0f) * 0.5f, (local.y / h + 1.0f) * 0.5f, local.z};
}

// Undoes WorldToViewportPoint, so both must use the same half extents.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Transform& t = transform();
  float h = orthographicSize, w = orthographicSize * aspect();
  Vector3 local{(viewport.x * 2.0f - 1.0f) * w, (viewport.y * 2.0f - 1.0f) * h, viewport.z};
  return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  float ox = rectX * static_cast<float>(Screen::width());
  float oy = rectY * static_cast<float>(Screen::height());
  return {(screen.x - ox) / static_cast<float>(pixelWidth()),
          (screen.y - oy) / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  float ox = rectX * static_cast<float>(Screen::width());
  float oy = rectY * static_cast<float>(Screen::height());
  return {ox + viewport.x * static_cast<float>(pixelWidth()),
          oy + viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  // The given z is dropped for the near plane. At the default -100 the ray starts behind the
  // camera, and rays from different points run parallel.
  Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  return Ray(origin, transform().forward());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
