#include "app/Deformer.h"

#include <cmath>

#include "engine/Deform.h"

namespace app {

using engine::Vector3;

namespace {

constexpr float kTiny = 1e-4f;

bool Changes(const engine::Component* c) {
  if (!c->enabled()) return false;
  if (auto* b = dynamic_cast<const engine::BendModifier*>(c)) return std::fabs(b->angle) > kTiny;
  if (auto* m = dynamic_cast<const engine::MeltModifier*>(c)) return std::fabs(m->amount) > kTiny;
  if (auto* s = dynamic_cast<const engine::StretchModifier*>(c))
    return std::fabs(s->amount) > kTiny;
  if (auto* r = dynamic_cast<const engine::RippleModifier*>(c))
    return std::fabs(r->amplitude * r->flex) > kTiny;
  return false;
}

int Axis(int a) {
  return a < 0 || a > 2 ? 1 : a;
}

// Bends the mesh along `axis` into an arc of `angle` degrees over its extent on that axis.
void Bend(const engine::BendModifier& b, Vector3 lo, Vector3 hi, std::vector<Vector3>& v) {
  int a = Axis(b.axis);
  int side = a == 0 ? 1 : 0;  // the coordinate that curls
  float length = hi[a] - lo[a];
  float theta = b.angle * engine::kDeg2Rad;
  if (length < kTiny || std::fabs(theta) < kTiny) return;
  float radius = length / theta;
  float base = (lo[a] + hi[a]) * 0.5f;
  for (Vector3& p : v) {
    float t = (p[a] - base) / radius;
    float r = radius - p[side];
    p[side] = radius - r * std::cos(t);
    p[a] = base + r * std::sin(t);
  }
}

// Sags the mesh towards its base along y and spreads it out near the base.
void Melt(const engine::MeltModifier& m, Vector3 lo, Vector3 hi, std::vector<Vector3>& v) {
  float k = engine::mathf::Clamp(m.amount / 100.0f, -1, 1);
  float height = hi.y - lo.y;
  if (height < kTiny) return;
  float spread = m.spread / 100.0f;
  Vector3 centre = (lo + hi) * 0.5f;
  for (Vector3& p : v) {
    float h = (p.y - lo.y) / height;  // 0 at the base, 1 at the top
    float sag = k * (1 - m.flatness * 0.5f);
    p.y = lo.y + (p.y - lo.y) * (1 - sag);
    float grow = 1 + k * spread * (1 - h);
    p.x = centre.x + (p.x - centre.x) * grow;
    p.z = centre.z + (p.z - centre.z) * grow;
  }
}

// Lengthens along the axis and thins across it, keeping the volume roughly.
void Stretch(const engine::StretchModifier& s, std::vector<Vector3>& v) {
  int a = Axis(s.axis);
  float along = 1 + s.amount;
  if (along < 0.05f) along = 0.05f;
  float across = 1 + (1 / std::sqrt(along) - 1) * (1 + s.amplification);
  for (Vector3& p : v) {
    float c = p[a];
    if (s.useLimits) {
      float inside = engine::mathf::Clamp(c, s.regionFrom, s.regionTo);
      // Only the region stretches; what lies beyond it moves with the region's end.
      p[a] = s.regionFrom + (inside - s.regionFrom) * along + (c - inside);
      if (c < s.regionFrom || c > s.regionTo) continue;
    } else {
      p[a] = c * along;
    }
    for (int i = 0; i < 3; ++i)
      if (i != a) p[i] *= across;
  }
}

// Waves across the x-z plane, displacing along y.
void Ripple(const engine::RippleModifier& r, std::vector<Vector3>& v) {
  float amp = r.amplitude * r.flex;
  for (Vector3& p : v) {
    float d = std::sqrt(p.x * p.x + p.z * p.z);
    p.y += amp * std::sin(2 * engine::kPi * r.wave * d + r.phase);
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
  for (const auto& c : object.components()) {
    if (!Changes(c.get())) continue;
    if (auto* b = dynamic_cast<const engine::BendModifier*>(c.get()))
      sig.insert(sig.end(), {1, b->angle, static_cast<float>(b->axis)});
    if (auto* m = dynamic_cast<const engine::MeltModifier*>(c.get()))
      sig.insert(sig.end(), {2, m->amount, m->spread, m->flatness});
    if (auto* s = dynamic_cast<const engine::StretchModifier*>(c.get()))
      sig.insert(sig.end(), {3, s->amount, s->amplification, s->regionFrom, s->regionTo,
                             s->useLimits ? 1.0f : 0.0f, static_cast<float>(s->axis)});
    if (auto* r = dynamic_cast<const engine::RippleModifier*>(c.get()))
      sig.insert(sig.end(), {4, r->amplitude, r->flex, r->wave, r->phase});
  }
  return sig;
}

bool DeformVertices(const engine::GameObject& object, const engine::Mesh& mesh,
                    std::vector<Vector3>& out) {
  if (!HasActiveDeformation(object)) return false;
  out = mesh.vertices;
  Vector3 lo = mesh.boundsMin, hi = mesh.boundsMax;
  for (const auto& c : object.components()) {
    if (!Changes(c.get())) continue;
    if (auto* b = dynamic_cast<const engine::BendModifier*>(c.get())) Bend(*b, lo, hi, out);
    if (auto* m = dynamic_cast<const engine::MeltModifier*>(c.get())) Melt(*m, lo, hi, out);
    if (auto* s = dynamic_cast<const engine::StretchModifier*>(c.get())) Stretch(*s, out);
    if (auto* r = dynamic_cast<const engine::RippleModifier*>(c.get())) Ripple(*r, out);
  }
  return true;
}

}  // namespace app
