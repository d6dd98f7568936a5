// Signed distance fields (negative inside) of a point in sprite units (-0.5..0.5 across), the
// shapes the game's procedural sprites are painted from.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "engine/Math.h"

namespace content::sdf {

using engine::Vector2;
using Sdf = std::function<float(Vector2)>;

inline float Circle(Vector2 p, float r) {
  return p.magnitude() - r;
}

inline float Box(Vector2 p, Vector2 half, float r) {
  Vector2 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
  Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

inline float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
  Vector2 pa = p - a, ba = b - a;
  float h = engine::mathf::Clamp01(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba));
  return (pa - ba * h).magnitude() - r;
}

inline float Hexagon(Vector2 p, float r) {
  // Pointy top: the flat sides face left and right.
  const float k = 0.8660254f;
  p = {std::fabs(p.x), std::fabs(p.y)};
  float d = std::max(p.x * 1.0f, p.x * 0.5f + p.y * k);
  return d - r * k;
}

// A convex polygon with its corners in counter-clockwise order: exact inside and along the
// edges, which is all an edge's soft fade needs.
inline float ConvexPolygon(Vector2 p, std::initializer_list<Vector2> corners) {
  float d = -1e9f;
  const Vector2* c = corners.begin();
  const size_t n = corners.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = c[i], b = c[(i + 1) % n];
    const Vector2 edge = b - a;
    const float len = edge.magnitude();
    if (len <= 0) continue;
    // Outward normal of a counter-clockwise edge.
    const Vector2 normal{edge.y / len, -edge.x / len};
    d = std::max(d, Vector2::Dot(p - a, normal));
  }
  return d;
}

// An arc of radius r and half thickness t from `fromDeg` to `toDeg` (counter-clockwise), with
// round ends.
inline float Arc(Vector2 p, float r, float t, float fromDeg, float toDeg) {
  float a = std::atan2(p.y, p.x) / engine::kDeg2Rad;
  while (a < fromDeg) a += 360;
  while (a >= fromDeg + 360) a -= 360;
  if (a <= toDeg) return std::fabs(p.magnitude() - r) - t;
  const Vector2 e0{r * std::cos(fromDeg * engine::kDeg2Rad),
                   r * std::sin(fromDeg * engine::kDeg2Rad)};
  const Vector2 e1{r * std::cos(toDeg * engine::kDeg2Rad), r * std::sin(toDeg * engine::kDeg2Rad)};
  return std::min((p - e0).magnitude(), (p - e1).magnitude()) - t;
}

inline Vector2 Polar(float r, float deg) {
  return {r * std::cos(deg * engine::kDeg2Rad), r * std::sin(deg * engine::kDeg2Rad)};
}

}  // namespace content::sdf
