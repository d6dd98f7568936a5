// Turning a drag on the screen into one world axis in the dragged tile's plane.
#include <cmath>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "game/core/GameManagerScript.h"
#include "game/core/UtilHelper.h"

namespace game {

namespace {

constexpr float kRadToDeg = 57.29578f;

}  // namespace

// Gives the zero vector when there is no main camera, which a caller cannot tell from a pointer at
// the origin.
engine::Vector3 UtilHelper::GetPointerWorldPosition() {
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->ScreenToWorldPoint(engine::Vector3(engine::Input::mousePosition()))
             : engine::Vector3::zero();
}

// The direction comes from the angle on the screen, the length from the distance between the start
// point and the pointer's hit on the tile's plane. The result is an axis scaled by that length,
// not a unit vector, and it is zero without a camera.
engine::Vector3 UtilHelper::DetectDragDirectionNew(engine::Vector3 pointInPosition,
                                                   EDirection facingDirection,
                                                   engine::Vector3 forwardIn) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return engine::Vector3::zero();
  const engine::Vector3 p =
      cam->ScreenToViewportPoint(engine::Vector3(engine::Input::mousePosition()));
  const engine::Vector3 s = cam->WorldToViewportPoint(pointInPosition);
  // Measured from the start point to the pointer in viewport units: 0.1 right and 0.1 up give 45
  // degrees.
  const float radAngle = std::atan2(p.y - s.y, p.x - s.x);

  GameManagerScript* gm = GameManagerScript::Get();
  const bool is3D = gm && gm->is3D;
  const engine::Vector3 axis =
      is3D ? DetectMoveVector3D(radAngle, facingDirection) : DetectMoveVector2D(radAngle);

  const engine::Vector3 hit = GetIntersectionPointWithPlane(pointInPosition, forwardIn);
  const float length = engine::Vector3::Distance(pointInPosition, hit);
  return axis * length;
}

// The camera looks at the board at an angle, so the sectors differ per facing and are not even.
engine::Vector3 UtilHelper::DetectMoveVector3D(float radAngle, EDirection facinDirectionIn) {
  const float a = radAngle * kRadToDeg;
  // NaN would fail each comparison below; the early return makes that result plain.
  if (std::isnan(a)) return engine::Vector3::zero();
  const engine::Vector3 right = engine::Vector3::right();
  const engine::Vector3 up = engine::Vector3::up();
  const engine::Vector3 forward = engine::Vector3::forward();
  switch (facinDirectionIn) {
    case EDirection::Z_FRONT:
      // On this face 100 degrees gives up and 120 gives left. The left sector crosses the jump
      // from 180 to -180, so it needs two ranges.
      if (a >= 0 && a < 75) return right;
      if (a >= 75 && a < 115) return up;
      if ((a >= 115 && a <= 180) || (a >= -180 && a < -145)) return -right;
      if (a >= -145 && a < -75) return -up;
      if (a >= -75 && a < 0) return right;
      break;
    case EDirection::Y_FRONT:
      if (a >= 0 && a < 90) return forward;
      if (a >= 90 && a <= 180) return -right;
      if (a >= -180 && a < -90) return -forward;
      if (a >= -90 && a < 0) return right;
      break;
    case EDirection::X_FRONT:
      if (a >= 0 && a < 75) return forward;
      if (a >= 75 && a < 145) return up;
      if ((a >= 145 && a <= 180) || (a >= -180 && a < -115)) return -forward;
      if (a >= -115 && a < -75) return -up;
      if (a >= -75 && a < 0) return forward;
      break;
    // Any other facing has no sectors, so the drag comes out as zero.
    default:
      break;
  }
  return engine::Vector3::zero();
}

// Four sectors of 90 degrees around the axes. The diagonals at 45 and 135 both count as up, -45 as
// right and -135 as down.
engine::Vector3 UtilHelper::DetectMoveVector2D(float radAngle) {
  const float a = radAngle * kRadToDeg;
  if (std::isnan(a)) return engine::Vector3::zero();
  if (a >= -45 && a < 45) return engine::Vector3::right();
  if (a >= 45 && a <= 135) return engine::Vector3::up();
  if ((a > 135 && a <= 180) || (a >= -180 && a < -135)) return -engine::Vector3::right();
  if (a >= -135 && a < -45) return -engine::Vector3::up();
  return engine::Vector3::zero();
}

}  // namespace game
