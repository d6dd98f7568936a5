// Rounding and comparison rules of the grid. Everything is float32 on purpose: whether a value
// is a rounding tie is decided on the float32 product, and levels depend on that.
#pragma once

#include <string>

#include "engine/Math.h"

namespace game {

class MathHelper {
 public:
  // Ties to even, after scaling by 10^digits in float32.
  static float Round(float value, int digits);
  static engine::Vector3 RoundVector(engine::Vector3 vector1, int digits);
  // Nearest multiple of 0.5, ties to even; `digits` is unused.
  static float RoundToPointFive(float value, int digits = 0);
  static int RoundToFullTen(int i);
  static float RoundPositionsRotationComparison(float positionIn, int precision);
  static engine::Vector3 RoundGhostPosition(engine::Vector3 positionIn);
  // Integer grid key of a direction or offset: each component to the nearest integer, ties to
  // even.
  static engine::Vector3Int ToGridPosition(engine::Vector3 vectorIn);

  static bool CompareVectorsRoundTo(engine::Vector3 vector1, engine::Vector3 vector2, int digits);
  static bool CompareVectorRoundToPointFive(engine::Vector3 vector1, engine::Vector3 vector2);
  static bool CompareVectors2Methods(engine::Vector3 vector1, engine::Vector3 vector2);
  static bool CompareVectorApprox(engine::Vector3 vector1, engine::Vector3 vector2);
  static bool V3Equal(engine::Vector3 a, engine::Vector3 b);

  static float GetVectorSign(engine::Vector3 vIn);
  static engine::Vector3 GetPerpendicularVectorTo(engine::Vector3 directionIn,
                                                  engine::Vector3 upIn);
  // Linear, not clamped.
  static float MapValueBetween(float valueIn, float valueInMin, float valueInMax, float valueMin,
                               float valueMax);
  static engine::Vector3 RotatePointAroundPivot(engine::Vector3 point, engine::Vector3 pivot,
                                                engine::Vector3 angles);
  static engine::Vector3 RotatePointAroundPivotWithParentRotation(
      engine::Vector3 point, engine::Vector3 pivot, engine::Vector3 angles,
      engine::Quaternion parentRotation);
  static engine::Vector3 FindPointOnCircle(engine::Vector3 center, float radius, float angleStep,
                                           int i, engine::Vector3 axis,
                                           engine::Vector3 perpendicularAxis);
  static std::string DebugVector(engine::Vector3 vectorIn);
};

}  // namespace game
