#include "app/Deformer.h"

#include <algorithm>
#include <cmath>

#include "engine/Deform.h"

namespace app {

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kTiny = 1e-4f;
// How much a stretch thins the mesh across, against keeping its volume: a few percent of
// stretch on a flat tile must read at a glance.
constexpr float kStretchThinning = 3;

bool Changes(const engine::Component* c) {
  if (!c->enabled()) return false;
  if (auto* b = dynamic_cast<const engine::BendModifier*>(c)) return std::fabs(b->angle) > kTiny;
  if (auto* m = dynamic_cast<const engine::MeltModifier*>(c)) return std::fabs(m->amount) > kTiny;
  if (auto* s = dynamic_cast<const engine::StretchModifier*>(c))
    return std::fabs(s->amount) > kTiny;
  if (auto* r = dynamic_cast<const engine::RippleModifier*>(c))
    return std::max(std::fabs(r->amplitude), std::fabs(r->amplitude2)) * std::fabs(r->flex) > kTiny;
  return false;
}

int Axis(int a) {
  return a < 0 || a > 2 ? 1 : a;
}

// A modifier's frame: mesh points are scaled, then turned into it, and brought back after.
class Frame {
 public:
  Frame(Vector3 scale, Vector3 eulerDeg)
      : scale_(Safe(scale)),
        inverse_(1 / scale_.x, 1 / scale_.y, 1 / scale_.z),
        turn_(Quaternion::Euler(eulerDeg)),
        back_(Quaternion::Inverse(turn_)),
        scaled_(!(scale_ == Vector3::one())),
        turned_(!(eulerDeg == Vector3::zero())) {}

  Vector3 In(Vector3 p) const {
    if (scaled_) p = Vector3::Scale(p, scale_);
    return turned_ ? turn_ * p : p;
  }
  Vector3 Out(Vector3 q) const {
    if (turned_) q = back_ * q;
    return scaled_ ? Vector3::Scale(q, inverse_) : q;
  }
  // The mesh's bounds as seen in the frame.
  void Bounds(Vector3 lo, Vector3 hi, Vector3& outLo, Vector3& outHi) const {
    outLo = Vector3(1e30f, 1e30f, 1e30f);
    outHi = -outLo;
    for (int i = 0; i < 8; ++i) {
      const Vector3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
      const Vector3 c = In(corner);
      for (int a = 0; a < 3; ++a) {
        outLo[a] = std::min(outLo[a], c[a]);
        outHi[a] = std::max(outHi[a], c[a]);
      }
    }
  }

 private:
  static Vector3 Safe(Vector3 s) {
    for (int a = 0; a < 3; ++a)
      if (std::fabs(s[a]) < kTiny) s[a] = 1;
    return s;
  }
  Vector3 scale_, inverse_;
  Quaternion turn_, back_;
  bool scaled_, turned_;
};

// Bends the mesh along `axis` into an arc of `angle` degrees over its extent on that axis
// (its part inside the region, when limited); the middle of that span stays put, and what lies
// beyond the region follows its ends rigidly.
void Bend(const engine::BendModifier& b, Vector3 lo, Vector3 hi, std::vector<Vector3>& v) {
  const Frame frame(b.frameScale, b.frameRotation);
  Vector3 flo, fhi;
  frame.Bounds(lo, hi, flo, fhi);
  const int a = Axis(b.axis);
  const int side = a == 0 ? 1 : 0;  // the coordinate that curls
  float from = flo[a], to = fhi[a];
  if (b.useLimits) {
    from = std::max(from, b.regionFrom);
    to = std::min(to, b.regionTo);
  }
  const float length = to - from;
  const float theta = b.angle * engine::kDeg2Rad;
  if (length < kTiny || std::fabs(theta) < kTiny) return;
  const float radius = length / theta;
  // Limited, the bend turns about the frame's centre (a tile's face stays where its symbol is);
  // otherwise about the middle of the mesh.
  const float base = b.useLimits ? std::clamp(0.0f, from, to) : (from + to) * 0.5f;
  for (Vector3& p : v) {
    Vector3 q = frame.In(p);
    const float along = std::clamp(q[a], from, to);
    const float beyond = q[a] - along;
    const float t = (along - base) / radius;
    const float r = radius - q[side];
    q[side] = radius - r * std::cos(t) + beyond * std::sin(t);
    q[a] = base + r * std::sin(t) + beyond * std::cos(t);
    p = frame.Out(q);
  }
}

// Sinks the mesh towards one end of `axis` and spreads it out near that end.
void Melt(const engine::MeltModifier& m, Vector3 lo, Vector3 hi, std::vector<Vector3>& v) {
  const Frame frame(m.frameScale, m.frameRotation);
  Vector3 flo, fhi;
  frame.Bounds(lo, hi, flo, fhi);
  const int a = Axis(m.axis);
  const float height = fhi[a] - flo[a];
  if (height < kTiny) return;
  const float k = engine::mathf::Clamp(m.amount / 100.0f, -1, 1);
  const float spread = m.spread / 100.0f;
  const float sag = k * (1 - m.flatness * 0.5f);
  const float end = m.flipAxis ? fhi[a] : flo[a];
  const Vector3 centre = (flo + fhi) * 0.5f;
  for (Vector3& p : v) {
    Vector3 q = frame.In(p);
    const float h = std::fabs(q[a] - end) / height;  // 0 at the end it sinks to, 1 at the other
    q[a] = end + (q[a] - end) * (1 - sag);
    // Widest where it sinks to, rounded off towards the other end.
    const float grow = 1 + k * spread * (1 - h * h) * 2;
    for (int i = 0; i < 3; ++i)
      if (i != a) q[i] = centre[i] + (q[i] - centre[i]) * grow;
    p = frame.Out(q);
  }
}

// Lengthens along the axis and thins across it, keeping the volume roughly: most in the middle
// of the stretched span, more with amplification.
void Stretch(const engine::StretchModifier& s, Vector3 lo, Vector3 hi, std::vector<Vector3>& v) {
  const Frame frame(s.frameScale, s.frameRotation);
  const int a = Axis(s.axis);
  float along = 1 + s.amount;
  if (along < 0.05f) along = 0.05f;
  Vector3 flo, fhi;
  frame.Bounds(lo, hi, flo, fhi);
  const float from = s.useLimits ? std::max(flo[a], s.regionFrom) : flo[a];
  const float to = s.useLimits ? std::min(fhi[a], s.regionTo) : fhi[a];
  const float span = std::max(to - from, kTiny);
  const float thin = (1 / std::sqrt(along) - 1) * (1 + s.amplification) * kStretchThinning;
  for (Vector3& p : v) {
    Vector3 q = frame.In(p);
    const float c = q[a];
    if (s.useLimits) {
      const float inside = engine::mathf::Clamp(c, s.regionFrom, s.regionTo);
      // Only the region stretches (about the frame's centre); what lies beyond it moves with the
      // region's end.
      q[a] = inside * along + (c - inside);
      if (c < s.regionFrom || c > s.regionTo) {
        p = frame.Out(q);
        continue;
      }
    } else {
      q[a] = c * along;
    }
    const float t = engine::mathf::Clamp((c - from) / span, 0, 1);
    const float across = 1 + thin * (0.5f + 2 * t * (1 - t));
    for (int i = 0; i < 3; ++i)
      if (i != a) q[i] *= across;
    p = frame.Out(q);
  }
}

// Circular waves round the frame's centre across its x-z plane, dipping along y.
void Ripple(const engine::RippleModifier& r, Vector3 lo, Vector3 hi, std::vector<Vector3>& v) {
  const Frame frame(r.frameScale, r.frameRotation);
  Vector3 flo, fhi;
  frame.Bounds(lo, hi, flo, fhi);
  const float rim =
      std::max({std::fabs(flo.x), std::fabs(fhi.x), std::fabs(flo.z), std::fabs(fhi.z), kTiny});
  const float wave = std::fabs(r.wave) < kTiny ? kTiny : r.wave;
  for (Vector3& p : v) {
    Vector3 q = frame.In(p);
    const float d = std::sqrt(q.x * q.x + q.z * q.z);
    const float u = engine::mathf::Clamp(d / rim, 0, 1);
    const float amp = (r.amplitude * (1 - u) + r.amplitude2 * u) * r.flex;
    // The waves dip below the mesh and never rise over it: what lies on a tile's face (a
    // symbol, its glow) stays in sight.
    q.y += amp * 0.5f * (std::sin(2 * engine::kPi * (d / wave + r.phase)) - 1);
    p = frame.Out(q);
  }
}

}  // namespace

bool HasActiveDeformation(const engine::GameObject& object) {
  auto* host = object.GetComponent<engine::ModifierHost>();
  if (!host || !host->enabled() || !host->enabled3D) return false;
  for (const auto& c : object.components())
    if (Changes(c.get())) return true;
  return false;
}

std::vector<float> DeformSignature(const engine::GameObject& object) {
  std::vector<float> sig;
  if (!HasActiveDeformation(object)) return sig;
  auto frame = [&sig](Vector3 scale, Vector3 rotation) {
    sig.insert(sig.end(), {scale.x, scale.y, scale.z, rotation.x, rotation.y, rotation.z});
  };
  for (const auto& c : object.components()) {
    if (!Changes(c.get())) continue;
    if (auto* b = dynamic_cast<const engine::BendModifier*>(c.get())) {
      sig.insert(sig.end(), {1, b->angle, static_cast<float>(b->axis), b->useLimits ? 1.0f : 0.0f,
                             b->regionFrom, b->regionTo});
      frame(b->frameScale, b->frameRotation);
    }
    if (auto* m = dynamic_cast<const engine::MeltModifier*>(c.get())) {
      sig.insert(sig.end(), {2, m->amount, m->spread, m->flatness, static_cast<float>(m->axis),
                             m->flipAxis ? 1.0f : 0.0f});
      frame(m->frameScale, m->frameRotation);
    }
    if (auto* s = dynamic_cast<const engine::StretchModifier*>(c.get())) {
      sig.insert(sig.end(), {3, s->amount, s->amplification, s->regionFrom, s->regionTo,
                             s->useLimits ? 1.0f : 0.0f, static_cast<float>(s->axis)});
      frame(s->frameScale, s->frameRotation);
    }
    if (auto* r = dynamic_cast<const engine::RippleModifier*>(c.get())) {
      sig.insert(sig.end(), {4, r->amplitude, r->amplitude2, r->flex, r->wave, r->phase});
      frame(r->frameScale, r->frameRotation);
    }
  }
  return sig;
}

bool DeformVertices(const engine::GameObject& object, const engine::Mesh& mesh,
                    std::vector<Vector3>& out, std::vector<Vector3>* normals) {
  if (!HasActiveDeformation(object)) return false;
  const size_t n = mesh.vertices.size();
  const bool withNormals = normals && mesh.normals.size() >= n;
  // Each normal follows the surface: two points a step along the surface from each vertex are
  // deformed with it, and the new normal is across the two steps.
  constexpr float kStep = 1e-3f;
  std::vector<Vector3> points;
  points.reserve(withNormals ? 3 * n : n);
  points = mesh.vertices;
  if (withNormals) {
    points.resize(3 * n);
    for (size_t i = 0; i < n; ++i) {
      const Vector3 a = mesh.normals[i];
      // t1 = a x (up or right), t2 = a x t1: a right-handed pair across the normal.
      Vector3 t1 = std::fabs(a.y) < 0.9f ? Vector3(-a.z, 0, a.x) : Vector3(0, a.z, -a.y);
      const float len = std::sqrt(t1.x * t1.x + t1.y * t1.y + t1.z * t1.z);
      t1 = len > kTiny ? t1 * (kStep / len) : Vector3::zero();
      const Vector3 t2{a.y * t1.z - a.z * t1.y, a.z * t1.x - a.x * t1.z, a.x * t1.y - a.y * t1.x};
      points[n + i] = mesh.vertices[i] + t1;
      points[2 * n + i] = mesh.vertices[i] + t2;
    }
  }
  const Vector3 lo = mesh.boundsMin, hi = mesh.boundsMax;
  for (const auto& c : object.components()) {
    if (!Changes(c.get())) continue;
    if (auto* b = dynamic_cast<const engine::BendModifier*>(c.get())) Bend(*b, lo, hi, points);
    if (auto* m = dynamic_cast<const engine::MeltModifier*>(c.get())) Melt(*m, lo, hi, points);
    if (auto* s = dynamic_cast<const engine::StretchModifier*>(c.get()))
      Stretch(*s, lo, hi, points);
    if (auto* r = dynamic_cast<const engine::RippleModifier*>(c.get())) Ripple(*r, lo, hi, points);
  }
  out.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n));
  if (withNormals) {
    normals->resize(n);
    for (size_t i = 0; i < n; ++i) {
      // A vertex without a normal keeps none: the shader finds its face's.
      if (mesh.normals[i].sqrMagnitude() < 0.25f) {
        (*normals)[i] = Vector3::zero();
        continue;
      }
      const Vector3 d1 = points[n + i] - points[i], d2 = points[2 * n + i] - points[i];
      const Vector3 across{d1.y * d2.z - d1.z * d2.y, d1.z * d2.x - d1.x * d2.z,
                           d1.x * d2.y - d1.y * d2.x};
      const float len = std::sqrt(across.sqrMagnitude());
      (*normals)[i] = len > kStep * kStep * kTiny ? across * (1 / len) : mesh.normals[i];
    }
  }
  return true;
}

}  // namespace app
