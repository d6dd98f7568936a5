/*
 * Compares transforms by identity or facing, orders raycast hits and projects the pointer onto a
 * plane. Facing goes through MathHelper's rounding, so slight rotation noise is ignored. The
 * pointer query reads the main camera and the mouse position at the moment of the call, so its
 * result holds for that moment only.
 */
#include "game/core/UtilHelper.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "game/core/MathHelper.h"

namespace game {

bool UtilHelper::IsTheSame(const engine::Transform* a, const engine::Transform* b) {
  return a != nullptr && a == b;
}

bool UtilHelper::IsTheSamePlane(const engine::Transform* a, const engine::Transform* b) {
  if (!a || !b) return false;
  // Snapping to tenths makes 0.96 and 1 equal, while opposite facings still differ by their sign.
  return MathHelper::CompareVectorsRoundTo(MathHelper::RoundVector(a->forward(), 1),
                                           MathHelper::RoundVector(b->forward(), 1), 1);
}

bool UtilHelper::IsTheSameMovingPlane(const engine::Transform* tileTouchCollider,
                                      const engine::Transform* movePlaceTile) {
  return IsTheSamePlane(tileTouchCollider, movePlaceTile);
}

// By value: the hits of a query are sorted where they are.
std::vector<engine::RaycastHit> UtilHelper::GetSortedListFromArray(
    std::vector<engine::RaycastHit> arrayIn) {
  std::vector<engine::RaycastHit> sorted = std::move(arrayIn);
  engine::Physics::SortNearestFirst(sorted);
  return sorted;
}

engine::Vector3 UtilHelper::GetIntersectionPointWithPlane(engine::Vector3 pointInPosition,
                                                          engine::Vector3 forwardIn) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return engine::Vector3::zero();
  const engine::Vector3 normal = forwardIn.normalized();
  const float planeDistance = -engine::Vector3::Dot(normal, pointInPosition);
  const engine::Ray ray = cam->ScreenPointToRay(engine::Vector3(engine::Input::mousePosition()));

  const float vdot = engine::Vector3::Dot(ray.direction, normal);
  // Solves for the distance along the ray. With the origin 10 above a plane through zero and the
  // ray pointing straight down, vdot is -1 and ndot is -10, so enter is 10.
  const float ndot = -engine::Vector3::Dot(ray.origin, normal) - planeDistance;
  // The tolerance scales with vdot itself, so only a vdot of practically zero, a ray parallel to
  // the plane, falls below it.
  const float tolerance =
      std::fmax(0.000001f * std::fabs(vdot), std::numeric_limits<float>::denorm_min() * 8);
  if (std::fabs(vdot) < tolerance) return engine::Vector3::zero();
  const float enter = ndot / vdot;
  // Rejects a plane behind the ray's origin or through it; the negated form also catches NaN.
  if (!(enter > 0)) return engine::Vector3::zero();
  return ray.GetPoint(enter);
}

std::string UtilHelper::FirstLetterToUpper(const std::string& str) {
  std::string out = str;
  // An empty string passes through the loop untouched. The casts to unsigned char are needed
  // because toupper is undefined for negative char values.
  if (out.size() < 2) {
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
  }
  out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

}  // namespace game
