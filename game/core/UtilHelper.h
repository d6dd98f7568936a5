// Scene-level helpers: identity and facing tests, raycast hit ordering, pointer geometry and
// the drag-direction rules.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class UtilHelper {
 public:
  // Same scene object, not equal values. A missing transform is never the same.
  static bool IsTheSame(const engine::Transform* a, const engine::Transform* b);
  // Facing the same way: forward vectors equal after rounding to one decimal place.
  static bool IsTheSamePlane(const engine::Transform* a, const engine::Transform* b);
  static bool IsTheSameMovingPlane(const engine::Transform* tileTouchCollider,
                                   const engine::Transform* movePlaceTile);
  // Nearest first; hits at equal distances keep the physics order.
  static std::vector<engine::RaycastHit> GetSortedListFromArray(
      std::vector<engine::RaycastHit> arrayIn);
  // Where the pointer's camera ray meets the plane; the zero vector when it does not.
  static engine::Vector3 GetIntersectionPointWithPlane(engine::Vector3 pointInPosition,
                                                       engine::Vector3 forwardIn);
  static std::string FirstLetterToUpper(const std::string& str);

  // Drag direction (defined with the input code).
  // The pointer on the orthographic camera's plane: the world point drags are measured from.
  static engine::Vector3 GetPointerWorldPosition();
  static engine::Vector3 DetectDragDirectionNew(engine::Vector3 pointInPosition,
                                                EDirection facingDirection,
                                                engine::Vector3 forwardIn);
  static engine::Vector3 DetectMoveVector3D(float radAngle, EDirection facinDirectionIn);
  static engine::Vector3 DetectMoveVector2D(float radAngle);
};

}  // namespace game
