/*
 * Rounds floats to decimal, half and integer grids, and builds vector comparisons and small
 * geometry helpers on top. Scaling is done in float32, the tie is decided in double by
 * RoundHalfEven, and the result is narrowed to float before it is scaled back. The grid
 * comparisons round both sides alike and then test components for equality, while
 * CompareVectorApprox and V3Equal use a tolerance instead. Nothing here keeps state, so calls may
 * come in any order.
 */
#include "game/core/MathHelper.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {
namespace {

// Nearest integer, ties to even. The split into whole and fraction is exact in double, so a
// float that is exactly n + 0.5 is always seen as a tie.
double RoundHalfEven(double s) {
  // 2.5 splits into 2 and 0.5 and stays at 2, which is even, while 3.5 goes to 4. NaN fails every
  // test below and leaves through the final ceil, still NaN.
  const double w = std::trunc(s);
  const double f = s - w;
  if (s >= 0) {
    if (f == 0.5) return std::fmod(w, 2.0) == 0 ? w : w + 1;
    return std::floor(s + 0.5);
  }
  // -2.5 has the whole part -2 and stays there; -3.5 has -3, which is odd, so it moves away from
  // zero to -4.
  if (f == -0.5) return std::fmod(w, 2.0) == 0 ? w : w - 1;
  return std::ceil(s - 0.5);
}

// -0 equals +0 (IEEE), and two NaNs count as equal so a broken value still matches itself.
bool SameComponent(float a, float b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

bool SameVector(engine::Vector3 a, engine::Vector3 b) {
  return SameComponent(a.x, b.x) && SameComponent(a.y, b.y) && SameComponent(a.z, b.z);
}

int32_t ClampToInt32(double v) {
  // NaN needs its own exit because it compares false with both limits, and casting it, or a value
  // beyond int32, is undefined behaviour.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

bool ApproxComponent(float a, float b) {
  // The tolerance grows with the larger magnitude, about 0.0001 at 100. Its tiny floor keeps it
  // above zero for two zeros, which the strict comparison would otherwise call different.
  const float tolerance = std::fmax(0.000001f * std::fmax(std::fabs(a), std::fabs(b)),
                                    std::numeric_limits<float>::denorm_min() * 8);
  return std::fabs(b - a) < tolerance;
}

std::string FloatText(float v) {
  char buf[64];
  // Gives the shortest text that reads back as the same float, whatever the locale. No terminator
  // is written, so res.ptr marks the end.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

}  // namespace

float MathHelper::Round(float value, int digits) {
  // Whole powers of ten are exact in double: the table gives what pow gives, without its cost.
  static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  // Negative digits go through pow: -1 scales by 0.1 and so rounds to tens.
  const float m =
      static_cast<float>(digits >= 0 && digits <= 8 ? kTens[digits] : std::pow(10.0, digits));
  // Keep this product in float32, since it decides what counts as a tie. 0.125 with two digits
  // becomes 12.5, goes to the even 12 and returns 0.12.
  const float s = value * m;
  const float r = static_cast<float>(RoundHalfEven(static_cast<double>(s)));
  return r / m;
}

engine::Vector3 MathHelper::RoundVector(engine::Vector3 vector1, int digits) {
  return {Round(vector1.x, digits), Round(vector1.y, digits), Round(vector1.z, digits)};
}

float MathHelper::RoundToPointFive(float value, int /*digits*/) {
  // Doubling turns halves into integers: 1.25 becomes 2.5, rounds to 2 and returns 1, while 1.75
  // becomes 3.5, rounds to 4 and returns 2.
  const float s = value + value;
  const float r = static_cast<float>(RoundHalfEven(static_cast<double>(s)));
  return r * 0.5f;
}

// Both 15 and 25 give 20, as 1.5 and 2.5 each go to the even 2. The clamp matters at the top of
// the range, where the rounded tenth times ten exceeds int32.
int MathHelper::RoundToFullTen(int i) {
  const float a = static_cast<float>(i) / 10.0f;
  const double r = RoundHalfEven(static_cast<double>(a));
  return ClampToInt32(r * 10.0);
}

float MathHelper::RoundPositionsRotationComparison(float positionIn, int precision) {
  return Round(positionIn, precision);
}

engine::Vector3 MathHelper::RoundGhostPosition(engine::Vector3 positionIn) {
  return RoundVector(positionIn, 2);
}

engine::Vector3Int MathHelper::ToGridPosition(engine::Vector3 vectorIn) {
  return {ClampToInt32(RoundHalfEven(static_cast<double>(vectorIn.x))),
          ClampToInt32(RoundHalfEven(static_cast<double>(vectorIn.y))),
          ClampToInt32(RoundHalfEven(static_cast<double>(vectorIn.z)))};
}

bool MathHelper::CompareVectorsRoundTo(engine::Vector3 vector1, engine::Vector3 vector2,
                                       int digits) {
  return SameVector(RoundVector(vector1, digits), RoundVector(vector2, digits));
}

bool MathHelper::CompareVectorRoundToPointFive(engine::Vector3 vector1, engine::Vector3 vector2) {
  const engine::Vector3 a{RoundToPointFive(vector1.x), RoundToPointFive(vector1.y),
                          RoundToPointFive(vector1.z)};
  const engine::Vector3 b{RoundToPointFive(vector2.x), RoundToPointFive(vector2.y),
                          RoundToPointFive(vector2.z)};
  return SameVector(a, b);
}

bool MathHelper::CompareVectors2Methods(engine::Vector3 vector1, engine::Vector3 vector2) {
  if (CompareVectorRoundToPointFive(vector1, vector2)) return true;
  return CompareVectorsRoundTo(vector1, vector2, 2);
}

bool MathHelper::CompareVectorApprox(engine::Vector3 vector1, engine::Vector3 vector2) {
  return ApproxComponent(vector1.x, vector2.x) && ApproxComponent(vector1.y, vector2.y) &&
         ApproxComponent(vector1.z, vector2.z);
}

bool MathHelper::V3Equal(engine::Vector3 a, engine::Vector3 b) {
  const engine::Vector3 d = a - b;
  const float sqr = d.x * d.x + d.y * d.y + d.z * d.z;
  // The limit applies to the squared length, so vectors match when they lie less than about 0.032
  // apart.
  return static_cast<double>(sqr) < 0.001;
}

// One negative component is enough for -1; the zero vector gives 1.
float MathHelper::GetVectorSign(engine::Vector3 vIn) {
  if (vIn.x < 0) return -1;
  if (vIn.y < 0) return -1;
  if (vIn.z < 0) return -1;
  return 1;
}

// Cross product of direction and up, not normalized. Parallel inputs give the zero vector, and
// swapping the arguments flips the sign.
engine::Vector3 MathHelper::GetPerpendicularVectorTo(engine::Vector3 directionIn,
                                                     engine::Vector3 upIn) {
  const engine::Vector3 d = directionIn;
  const engine::Vector3 u = upIn;
  return {d.y * u.z - d.z * u.y, d.z * u.x - d.x * u.z, d.x * u.y - d.y * u.x};
}

float MathHelper::MapValueBetween(float valueIn, float valueInMin, float valueInMax, float valueMin,
                                  float valueMax) {
  // 5 from the range 0 to 10 mapped onto 20 to 40 gives 0.5 * 20 + 20 = 30. The input limits must
  // differ, as their difference is the divisor.
  return (valueIn - valueInMin) / (valueInMax - valueInMin) * (valueMax - valueMin) + valueMin;
}

engine::Vector3 MathHelper::RotatePointAroundPivot(engine::Vector3 point, engine::Vector3 pivot,
                                                   engine::Vector3 angles) {
  const engine::Quaternion q = engine::Quaternion::Euler(angles);
  return q * (point - pivot) + pivot;
}

engine::Vector3 MathHelper::RotatePointAroundPivotWithParentRotation(
    engine::Vector3 point, engine::Vector3 pivot, engine::Vector3 angles,
    engine::Quaternion parentRotation) {
  // The order of the factors matters: parentRotation turns the offset first, then the Euler angles
  // do.
  const engine::Quaternion q = engine::Quaternion::Euler(angles) * parentRotation;
  return q * (point - pivot) + pivot;
}

// Index 0 lies at center + perpendicularAxis * radius, and each further index turns by angleStep.
// The distance equals radius only if perpendicularAxis has unit length.
engine::Vector3 MathHelper::FindPointOnCircle(engine::Vector3 center, float radius, float angleStep,
                                              int i, engine::Vector3 axis,
                                              engine::Vector3 perpendicularAxis) {
  const engine::Quaternion q =
      engine::Quaternion::AngleAxis(static_cast<float>(i) * angleStep, axis);
  return center + q * (perpendicularAxis * radius);
}

std::string MathHelper::DebugVector(engine::Vector3 vectorIn) {
  return "VECTOR x:" + FloatText(vectorIn.x) + " y: " + FloatText(vectorIn.y) +
         " z: " + FloatText(vectorIn.z);
}

}  // namespace game
