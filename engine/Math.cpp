/*
 * Implements the engine's vectors, quaternions, colours, 4x4 matrices and scalar helpers as plain
 * calculations with no stored state. Angles are degrees at the interface and radians inside.
 * Matrices are indexed m[column][row] and multiply column vectors, so in a product of matrices or
 * quaternions the right-hand factor acts first. Degenerate input such as a zero-length vector or a
 * singular matrix mostly yields a neutral result (zero or identity) in place of a division by
 * zero.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// NaN fails both comparisons and comes back unchanged.
float ClampF(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
}  // namespace

// ---- Vector2 ----------------------------------------------------------------------------------

float Vector2::magnitude() const {
  return std::sqrt(x * x + y * y);
}

Vector2 Vector2::normalized() const {
  float m = magnitude();
  // Too short to have a dependable direction: gives zero, which callers can test for, not a unit
  // vector.
  if (m < kEpsilon) return {0, 0};
  return {x / m, y / m};
}

float Vector2::Distance(Vector2 a, Vector2 b) {
  return (a - b).magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  t = ClampF(t, 0, 1);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0;
  // Rounding can push the ratio just past 1, where acos would return NaN.
  float d = ClampF(Dot(from, to) / denom, -1, 1);
  return std::acos(d) * kRad2Deg;
}

// Counter-clockwise is positive: from (1, 0) to (0, 1) the cross term is 1, giving +90. Opposite
// vectors with a zero cross term give +180.
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  float a = Angle(from, to);
  float cross = from.x * to.y - from.y * to.x;
  return cross < 0 ? -a : a;
}

// ---- Vector3 ----------------------------------------------------------------------------------

float Vector3::magnitude() const {
  return std::sqrt(x * x + y * y + z * z);
}

Vector3 Vector3::normalized() const {
  float m = magnitude();
  if (m < kEpsilon) return zero();
  return {x / m, y / m, z / m};
}

// Order matters: x cross y is +z, (1,0,0) and (0,1,0) giving (0,0,1), and swapping the arguments
// flips the sign. LookRotation depends on this handedness.
Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::Distance(Vector3 a, Vector3 b) {
  return (a - b).magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  return LerpUnclamped(a, b, ClampF(t, 0, 1));
}

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0;
  float d = ClampF(Dot(from, to) / denom, -1, 1);
  return std::acos(d) * kRad2Deg;
}

// The axis only decides the sign; the size is the full angle between the vectors, not the angle
// seen along the axis.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float a = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0 ? -a : a;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sq = onNormal.sqrMagnitude();
  if (sq < 1e-15f) return zero();
  // Dividing by the squared length means onNormal need not be a unit vector: (3,4,0) on (2,0,0) is
  // 6 / 4 = 1.5 times (2,0,0), which is (3,0,0).
  return onNormal * (Dot(v, onNormal) / sq);
}

// What is left after removing the part along the normal. A zero normal projects to zero, so v
// comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  return v - Project(v, planeNormal);
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float dist = d.magnitude();
  // Returning the target itself avoids overshoot and rounding residue. The zero test matters for a
  // negative maxDelta, which moves away from the target and would otherwise divide by zero here.
  if (dist <= maxDelta || dist == 0) return target;
  return current + d / dist * maxDelta;
}

std::ostream& operator<<(std::ostream& os, Vector3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

std::ostream& operator<<(std::ostream& os, Vector3Int v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

// ---- Quaternion -------------------------------------------------------------------------------

Quaternion operator*(Quaternion a, Quaternion b) {
  // Hamilton product: rotating by a * b is rotating by b, then by a.
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
  // v' = v + 2w(u x v) + 2 u x (u x v), u = (x, y, z)
  Vector3 u{q.x, q.y, q.z};
  // t already carries the factor 2 of both terms in the formula, which saves one cross product.
  // The formula holds for unit quaternions only. A quarter turn about z on (1,0,0) gives t =
  // (0,1.414,0); t * w adds (0,1,0) and u x t adds (-1,0,0), so the result is (0,1,0).
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

std::ostream& operator<<(std::ostream& os, Quaternion q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  // normalized() returns zero for a zero axis, and no axis means no turn.
  if (n.sqrMagnitude() == 0) return identity();
  // A quaternion stores half the angle: 90 degrees about z becomes (0, 0, sin 45, cos 45).
  float half = deg * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  float hx = xDeg * kDeg2Rad * 0.5f, hy = yDeg * kDeg2Rad * 0.5f, hz = zDeg * kDeg2Rad * 0.5f;
  Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  // Turns about z first, then x, then y. eulerAngles() decomposes the same order, so the two must
  // change together.
  return qy * qx * qz;
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  if (n < 1e-20f) return identity();
  // The conjugate over the squared length, so quaternions that are not unit length invert
  // correctly too: w = 2 alone gives 2 / 4 = 0.5.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < kEpsilon) return identity();
  return {x / m, y / m, z / m, w / m};
}

namespace {
// Rotation whose columns are the given orthonormal axes.
Quaternion FromAxes(Vector3 r, Vector3 u, Vector3 f) {
  // m[row][col]: columns are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  // For a rotation the trace is 4w² - 1, so in the first branch s is 4w and the off-diagonal
  // differences, such as m21 - m12 = 4wx, divide down to x, y and z.
  float trace = m00 + m11 + m22;
  Quaternion q;
  // With a small w that division would lose precision, so the other branches solve first for the
  // component with the largest diagonal entry. A half turn about x has diagonal 1, -1, -1 and
  // trace -1; the second branch gets s = 4 and x = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}
}  // namespace

// Builds a frame with +z along forward and +y as near to up as possible. Neither argument needs
// unit length, and up need not be perpendicular to forward.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-12f) {
    // Up parallel to forward: the shortest turn from +z.
    return FromToRotation(Vector3::forward(), f);
  }
  r = r.normalized();
  // Recomputed so that it is perpendicular to both; f and r are perpendicular unit vectors, so u
  // needs no normalizing.
  Vector3 u = Vector3::Cross(f, r);
  return FromAxes(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity();
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  // Must come before the general case, where the cross product and 1 + d both shrink to zero for
  // opposite vectors.
  if (d <= -1.0f + 1e-6f) {
    // Opposite: half a turn about any axis perpendicular to `from`.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    // `from` lies along x, so its cross product with right vanishes; up is then certain to be
    // perpendicular to it.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin θ = 2 sin(θ/2) cos(θ/2), and 1 + d is 2 cos²(θ/2). Both share
  // the factor 2 cos(θ/2), which normalizing removes, leaving the half-angle form without
  // trigonometry. At 90 degrees both are 1 and become 0.7071.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations make sin(theta) close to zero, so the division below would be unstable.
  // A straight blend is practically the same over so small an arc.
  if (d > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                 a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  float theta = std::acos(ClampF(d, -1, 1));
  float s = std::sin(theta);
  // Weights for constant angular speed: with theta at 60 degrees and t = 0.5, both are sin 30 /
  // sin 60 = 0.577. A t outside 0..1 carries on along the same arc.
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb}
      .normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, ClampF(t, 0, 1));
}

// Blends the components in a straight line and rescales. It follows the same path as Slerp but not
// at an even angular speed.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = ClampF(t, 0, 1);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
  return r.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q as equal, so the angle is at most 180 degrees.
  float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  // Near 1, acos turns rounding noise into a visible angle, so anything under about 0.16 degrees
  // counts as equal. RotateTowards then snaps to its target.
  if (d > 1.0f - 1e-6f) return 0;
  return std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3. The cap at 1 prevents overshoot, while a
  // negative maxDegrees turns away from the target.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
  // Decompose R = Ry * Rx * Rz; worked in double so near-gimbal cases stay stable.
  double qx = x, qy = y, qz = z, qw = w;
  double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (n < 1e-12) return {0, 0, 0};
  qx /= n, qy /= n, qz /= n, qw /= n;
  double m00 = 1 - 2 * (qy * qy + qz * qz), m01 = 2 * (qx * qy - qw * qz);
  double m02 = 2 * (qx * qz + qw * qy);
  double m10 = 2 * (qx * qy + qw * qz), m11 = 1 - 2 * (qx * qx + qz * qz);
  double m12 = 2 * (qy * qz - qw * qx);
  double m22 = 1 - 2 * (qx * qx + qy * qy);
  // In this order m12 is -sin(x); the clamp keeps rounding from taking asin out of its domain.
  double sx = std::clamp(-m12, -1.0, 1.0);
  double ex, ey, ez;
  // Within about 0.06 degrees of x = ±90, y and z turn about the same axis and only their
  // difference or sum can be recovered. z is set to 0 and y carries the whole turn.
  if (std::fabs(sx) > 0.9999995) {
    ex = sx > 0 ? M_PI / 2 : -M_PI / 2;
    ez = 0;
    ey = sx > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
  } else {
    ex = std::asin(sx);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  }
  // Brings angles into 0 up to but excluding 360: -90 becomes 270. The second test is needed
  // because a tiny negative angle plus 360 can round to exactly 360.
  auto wrap = [](double rad) {
    float d = static_cast<float>(rad * 180.0 / M_PI);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    if (d == 0) d = 0;  // no negative zero
    return d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

// ---- Color ------------------------------------------------------------------------------------

Color Color::Lerp(Color a, Color b, float t) {
  return LerpUnclamped(a, b, ClampF(t, 0, 1));
}

Color Color::LerpUnclamped(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v) {
  // Hue is in turns, not degrees, and wraps: 1.25 and -0.75 both become 0.25.
  h = h - std::floor(h);
  float c = v * s;
  float hp = h * 6.0f;
  float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
  float r = 0, g = 0, b = 0;
  // A tiny negative hue can round to exactly 1 above, making hp 6; the remainder returns it to
  // sector 0. Hue 0.25 at full s and v has hp = 1.5, sector 1 and x = 0.5, giving (0.5, 1, 0).
  int sector = static_cast<int>(hp) % 6;
  switch (sector) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  // Lifts all channels equally so that the largest equals v.
  float m = v - c;
  return {r + m, g + m, b + m, 1};
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  float d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  // Greys have no hue; returning 0 also avoids dividing by a zero spread.
  if (d <= 0) {
    h = 0;
    return;
  }
  // The largest channel picks the third of the colour wheel, and the other two place the hue
  // within it in sixths. (0.5, 1, 0) gives -0.5 + 2 = 1.5, then 1.5 / 6 = 0.25, the reverse of the
  // HSVToRGB case. Reds leaning to blue come out negative and wrap by 6.
  if (mx == c.r) {
    h = (c.g - c.b) / d;
    if (h < 0) h += 6;
  } else if (mx == c.g) {
    h = (c.b - c.r) / d + 2;
  } else {
    h = (c.r - c.g) / d + 4;
  }
  h /= 6.0f;
}

// Reads 0xRRGGBB and ignores the top byte: 0xFF8000 gives red 1, green 128 / 255 and blue 0.
Color Color::FromHex(uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}

std::ostream& operator<<(std::ostream& os, Color c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// ---- Matrix4x4 --------------------------------------------------------------------------------

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      // Row of a times column of b; the first index is the column.
      for (int k = 0; k < 4; ++k) s += a.m[k][row] * b.m[c][k];
      r.m[c][row] = s;
    }
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  // Only the last column is written, so this counts on a new Matrix4x4 being the identity, as
  // Scale and Ortho do.
  Matrix4x4 r;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

// Column i is where the rotation sends axis i. The quaternion must have unit length, or the result
// also distorts.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  Matrix4x4 r;
  float x = q.x, y = q.y, z = q.z, w = q.w;
  r.m[0][0] = 1 - 2 * (y * y + z * z);
  r.m[0][1] = 2 * (x * y + w * z);
  r.m[0][2] = 2 * (x * z - w * y);
  r.m[1][0] = 2 * (x * y - w * z);
  r.m[1][1] = 1 - 2 * (x * x + z * z);
  r.m[1][2] = 2 * (y * z + w * x);
  r.m[2][0] = 2 * (x * z + w * y);
  r.m[2][1] = 2 * (y * z - w * x);
  r.m[2][2] = 1 - 2 * (x * x + y * y);
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r = Rotate(q);
  // Scaling the rotation's columns equals Translate * Rotate * Scale without two full products:
  // points are scaled, then rotated, then moved.
  for (int k = 0; k < 3; ++k) {
    r.m[0][k] *= s.x;
    r.m[1][k] *= s.y;
    r.m[2][k] *= s.z;
  }
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

// Maps the box to -1..1 on each axis, zNear to -1 and zFar to +1 with no z flip. For left 0 and
// right 800 the x scale is 0.0025 and the offset -1, so 800 lands on 1. Each pair of bounds must
// differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 r;
  r.m[0][0] = 2.0f / (right - left);
  r.m[1][1] = 2.0f / (top - bottom);
  r.m[2][2] = 2.0f / (zFar - zNear);
  r.m[3][0] = -(right + left) / (right - left);
  r.m[3][1] = -(top + bottom) / (top - bottom);
  r.m[3][2] = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r.m[c][row] = m[row][c];
  return r;
}

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactor expansion in double; a singular matrix gives identity.
  double a[16], inv[16];
  // Flattens to a[4 * column + row]; this and the copy back rely on m being 16 contiguous floats.
  for (int i = 0; i < 16; ++i) a[i] = (&m[0][0])[i];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first column, reusing the cofactors already computed.
  double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // The limit is tiny because small scales are still invertible: a uniform scale of 1e-6 has
  // determinant 1e-18.
  if (std::fabs(det) < 1e-30) return identity();
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) (&r.m[0][0])[i] = static_cast<float>(inv[i] / det);
  return r;
}

// Skips the bottom row, which is right for matrices built from translation, rotation and scale;
// MultiplyPoint handles projections.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector3 r = MultiplyPoint3x4(p);
  float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
  // Perspective divide. Zero is left undivided, and 1 needs no work.
  if (w != 0 && w != 1) r = r / w;
  return r;
}

// For directions: leaves out the translation column, so moving an object does not change them.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Vector4 Matrix4x4::Multiply(Vector4 v) const {
  Vector4 r;
  // Writes the result by index, so Vector4 must keep x, y, z, w as consecutive floats.
  float* out = &r.x;
  for (int row = 0; row < 4; ++row)
    out[row] = m[0][row] * v.x + m[1][row] * v.y + m[2][row] * v.z + m[3][row] * v.w;
  return r;
}

// ---- mathf ------------------------------------------------------------------------------------

namespace mathf {

float Clamp(float v, float lo, float hi) {
  return ClampF(v, lo, hi);
}
float Clamp01(float v) {
  return ClampF(v, 0, 1);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * ClampF(t, 0, 1);
}
float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

// Also works for descending ranges: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float v) {
  if (a == b) return 0;
  return ClampF((v - a) / (b - a), 0, 1);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Zero counts as positive, so the result is never 0.
float Sign(float v) {
  return v >= 0 ? 1.0f : -1.0f;
}

bool Approximately(float a, float b) {
  // The tolerance is a millionth of the larger magnitude: 1000000 and 1000000.5 match, as 0.5 is
  // below 1. The tiny floor lets two zeros pass the strict comparison.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-44f);
}

float Repeat(float t, float length) {
  if (length == 0) return 0;
  // floor, unlike fmod, wraps negatives upwards: -30 with length 360 gives 330. The clamp absorbs
  // rounding at the ends.
  return ClampF(t - std::floor(t / length) * length, 0, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2);
  // Folds the second half of a double-length cycle back: with length 3, t = 4 gives 3 - 1 = 2.
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // Takes the shorter way round: 350 to 10 is -340, repeated to 20, while 10 to 350 is 340 and
  // becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float SmoothStep(float from, float to, float t) {
  t = ClampF(t, 0, 1);
  // The cubic 3t² - 2t³ is flat at both ends: t = 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1 - t);
}

namespace {
float Hash2(int x, int y) {
  // Unsigned arithmetic lets the products wrap with defined behaviour, negative coordinates
  // included.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the result spans 0 to 1 inclusive.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}
float Fade(float t) {
  // Its slope is zero at 0 and 1, which hides creases where noise cells meet.
  return t * t * (3 - 2 * t);
}
}  // namespace

// Blends hashed values at the cell's four corners, not gradients. The same point always gives the
// same result within 0..1, and whole coordinates return their corner's hash.
float PerlinNoise(float x, float y) {
  float fx = std::floor(x), fy = std::floor(y);
  // floor before the cast keeps cells even below zero, where a bare cast would round towards zero.
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = Fade(x - fx), ty = Fade(y - fy);
  float a = Hash2(ix, iy), b = Hash2(ix + 1, iy), c = Hash2(ix, iy + 1), d = Hash2(ix + 1, iy + 1);
  float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float RoundToEven(float v) {
  // NaN would fail both comparisons below and be treated as a tie.
  if (!std::isfinite(v)) return v;
  float f = std::floor(v);
  float diff = v - f;  // exact for floats
  if (diff > 0.5f) return f + 1.0f;
  if (diff < 0.5f) return f;
  // Exact ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
  return std::fmod(f, 2.0f) == 0 ? f : f + 1.0f;
}

// The rounded value must fit in an int.
int RoundToInt(float v) {
  return static_cast<int>(RoundToEven(v));
}

}  // namespace mathf

}  // namespace engine
