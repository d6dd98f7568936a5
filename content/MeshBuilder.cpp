/*
 * Turns closed 2D outlines into triangle meshes with normals, one submesh after another. The
 * outline functions produce point lists, which Cap fills and Band joins in pairs; the prism, ring
 * and cylinder methods are combinations of these two. Band and Cap close the loop themselves, so
 * an outline does not repeat its first point. The methods append to one shared mesh, so submesh
 * boundaries depend on the order of calls, and Build hands that mesh over at the end.
 */
#include "content/MeshBuilder.h"

#include <cmath>

namespace content {

using engine::Vector2;
using engine::Vector3;

namespace {

// The mean of the points, not of the area, so closely spaced arc points pull it towards them. The
// division is skipped for an empty outline.
Vector2 Centroid(const Outline& o) {
  Vector2 c;
  for (Vector2 p : o) c = c + p;
  return o.empty() ? c : c / static_cast<float>(o.size());
}

void Arc(Outline& out, Vector2 centre, float r, float fromDeg, int segments) {
  if (r <= 0) {
    out.push_back(centre);
    return;
  }
  // Both ends are included, so a quarter turn of 4 segments gives 5 points.
  for (int i = 0; i <= segments; ++i) {
    float a =
        (fromDeg + 90.0f * static_cast<float>(i) / static_cast<float>(segments)) * engine::kDeg2Rad;
    out.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
}

}  // namespace

Outline RoundedRect(float halfX, float halfZ, float radius, int segments) {
  const float radii[4] = {radius, radius, radius, radius};
  return RoundedRect4(halfX, halfZ, radii, segments);
}

// The radii should not exceed the half extents, or the corner centres cross over and the outline
// folds into itself.
Outline RoundedRect4(float halfX, float halfZ, const float radii[4], int segments) {
  Outline o;
  // Each corner is an arc (or a point); the same vertex count per corner keeps insets aligned.
  auto corner = [&](Vector2 c, float r, float fromDeg) {
    if (r <= 0) {
      for (int i = 0; i <= segments; ++i) o.push_back(c);
    } else {
      Arc(o, c, r, fromDeg, segments);
    }
  };
  // Each centre lies one radius inside its corner: with halves of 0.5 and a radius of 0.2 it is
  // (0.3, 0.3), and the arc runs from (0.5, 0.3) to (0.3, 0.5). The straight sides need no points
  // of their own, as they join one arc's end to the next one's start.
  corner({halfX - radii[0], halfZ - radii[0]}, radii[0], 0);
  corner({-halfX + radii[1], halfZ - radii[1]}, radii[1], 90);
  corner({-halfX + radii[2], -halfZ + radii[2]}, radii[2], 180);
  corner({halfX - radii[3], -halfZ + radii[3]}, radii[3], 270);
  // Sharp corners repeat a point; drop repeats so bands get no degenerate tangents.
  Outline clean;
  // The point count therefore depends on the radii: with 4 segments, four round corners give 20
  // points, two round and two sharp ones 12. Compare sizes before joining two such outlines with
  // Band.
  for (Vector2 p : o)
    if (clean.empty() || Vector2::Distance(clean.back(), p) > 1e-6f) clean.push_back(p);
  // The loop compares only consecutive points, so the closing pair is checked here.
  if (clean.size() > 1 && Vector2::Distance(clean.front(), clean.back()) < 1e-6f) clean.pop_back();
  return clean;
}

Outline Circle(float radius, int segments) {
  return Regular(segments, radius, 0);
}

// The first point lies at rotationDeg from +x towards +z; 90 puts a hexagon's corner on +z.
Outline Regular(int sides, float radius, float rotationDeg) {
  Outline o;
  for (int i = 0; i < sides; ++i) {
    float a = (rotationDeg + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) *
              engine::kDeg2Rad;
    o.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return o;
}

// Turns about the origin, not the outline's own centre, so the order with Moved matters: a point
// at (0.5, 0) turned by 90 degrees lands at (0, 0.5).
Outline Rotated(const Outline& o, float degrees) {
  float c = std::cos(degrees * engine::kDeg2Rad), s = std::sin(degrees * engine::kDeg2Rad);
  Outline r;
  for (Vector2 p : o) r.push_back({p.x * c - p.y * s, p.x * s + p.y * c});
  return r;
}

Outline Moved(const Outline& o, Vector2 by) {
  Outline r;
  for (Vector2 p : o) r.push_back(p + by);
  return r;
}

// Scales about the origin, so an outline that lies off it also shifts.
Outline Scaled(const Outline& o, float s) {
  Outline r;
  for (Vector2 p : o) r.push_back(p * s);
  return r;
}

MeshBuilder::MeshBuilder(std::string name) : mesh_(std::make_unique<engine::Mesh>()) {
  mesh_->name = std::move(name);
}

// The first call also records the start of submesh 0: after two triangles the starts become {0,
// 6}. Later calls add one start each.
void MeshBuilder::NextSubmesh() {
  if (mesh_->submeshStarts.empty()) mesh_->submeshStarts.push_back(0);
  mesh_->submeshStarts.push_back(static_cast<uint32_t>(mesh_->indices.size()));
}

uint32_t MeshBuilder::Vertex(Vector3 p, Vector3 n, Vector2 uv) {
  mesh_->vertices.push_back(p);
  mesh_->normals.push_back(n.normalized());
  mesh_->uv.push_back(uv);
  return static_cast<uint32_t>(mesh_->vertices.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
}

// Compares the winding's cross product with the sum of the three normals and swaps two corners if
// they disagree. The normals must therefore be right before this is called; callers need not care
// about corner order.
void MeshBuilder::Facing(uint32_t a, uint32_t b, uint32_t c) {
  const std::vector<Vector3>& v = mesh_->vertices;
  const std::vector<Vector3>& n = mesh_->normals;
  const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
  if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0)
    Triangle(a, c, b);
  else
    Triangle(a, b, c);
}

// Fewer than three points add nothing. Otherwise n points give n + 1 vertices and n triangles, a
// fan round the centroid.
void MeshBuilder::Cap(const Outline& o, float y, bool up) {
  if (o.size() < 3) return;
  Vector3 n = up ? Vector3::up() : Vector3::down();
  Vector2 c = Centroid(o);
  uint32_t centre = Vertex({c.x, y, c.y}, n, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(mesh_->vertices.size());
  for (Vector2 p : o) Vertex({p.x, y, p.y}, n, {p.x + 0.5f, p.y + 0.5f});
  uint32_t count = static_cast<uint32_t>(o.size());
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t a = first + i, b = first + (i + 1) % count;
    Facing(centre, a, b);
  }
}

void MeshBuilder::Band(const Outline& a, float ya, const Outline& b, float yb, int outward, int up,
                       bool smooth) {
  size_t n = a.size();
  // Outlines of different lengths are skipped silently, which leaves a gap in the solid.
  if (n < 2 || b.size() != n) return;
  Vector2 ca = Centroid(a);
  auto at = [&](const Outline& o, float y, size_t i) {
    Vector2 p = o[i % n];
    return Vector3(p.x, y, p.y);
  };
  // Flips a normal that points against the wanted side. The hint combines the direction from the
  // centroid of `a` with the vertical; a zero in `outward` or `up` removes that part.
  auto orient = [&](Vector3 nrm, Vector2 p) {
    Vector2 radial = (p - ca).normalized();
    Vector3 hint(radial.x * static_cast<float>(outward), static_cast<float>(up),
                 radial.y * static_cast<float>(outward));
    return Vector3::Dot(nrm, hint) < 0 ? -nrm : nrm;
  };
  if (smooth) {
    uint32_t first = static_cast<uint32_t>(mesh_->vertices.size());
    for (size_t i = 0; i < n; ++i) {
      // The tangent spans both neighbours, which rounds the shading. Adding n - 1 instead of
      // subtracting 1 keeps the unsigned index from wrapping below zero at i = 0.
      Vector3 tangent = at(a, ya, i + 1) - at(a, ya, i + n - 1);
      Vector3 profile = at(b, yb, i) - at(a, ya, i);
      Vector3 nrm = orient(Vector3::Cross(profile, tangent).normalized(), a[i]);
      Vertex(at(a, ya, i), nrm);
      Vertex(at(b, yb, i), nrm);
    }
    // Vertices alternate between `a` and `b`, so pair i starts at first + 2i; the modulo joins the
    // last pair to the first.
    for (size_t i = 0; i < n; ++i) {
      uint32_t a0 = first + static_cast<uint32_t>(2 * i), b0 = a0 + 1;
      uint32_t a1 = first + static_cast<uint32_t>(2 * ((i + 1) % n)), b1 = a1 + 1;
      Facing(a0, a1, b1);
      Facing(a0, b1, b0);
    }
    return;
  }
  // Flat shading needs four vertices of its own per side, because neighbouring sides have
  // different normals: 16 for a square, against 8 when smooth.
  for (size_t i = 0; i < n; ++i) {
    Vector3 p0 = at(a, ya, i), p1 = at(a, ya, i + 1), q0 = at(b, yb, i), q1 = at(b, yb, i + 1);
    Vector3 nrm = Vector3::Cross(q0 - p0, p1 - p0).normalized();
    nrm = orient(nrm, (a[i] + a[(i + 1) % n]) * 0.5f);
    uint32_t i0 = Vertex(p0, nrm), i1 = Vertex(p1, nrm), i2 = Vertex(q1, nrm), i3 = Vertex(q0, nrm);
    Facing(i0, i1, i2);
    Facing(i0, i2, i3);
  }
}

void MeshBuilder::Prism(const Outline& o, float yBottom, float yTop, bool bottomCap, bool smooth) {
  Band(o, yBottom, o, yTop, 1, 0, smooth);
  Cap(o, yTop, true);
  if (bottomCap) Cap(o, yBottom, false);
}

// The wall stops at yTop - bevel and the sloped band covers the rest: from -0.14 to 0 with a bevel
// of 0.03, the wall ends at -0.03. The underside stays open unless the caller adds a Cap. Both
// outlines need the same point count.
void MeshBuilder::BevelledPrism(const Outline& outer, const Outline& inner, float yBottom,
                                float yTop, float bevel, bool smoothWalls) {
  Band(outer, yBottom, outer, yTop - bevel, 1, 0, smoothWalls);
  Band(outer, yTop - bevel, inner, yTop, 1, 1, true);
  Cap(inner, yTop, true);
}

// The inner wall uses outward -1 to face the hole. No underside is built.
void MeshBuilder::RingPrism(const Outline& outer, const Outline& inner, float yBottom, float yTop,
                            bool smooth) {
  Band(outer, yTop, inner, yTop, 0, 1, true);
  Band(outer, yBottom, outer, yTop, 1, 0, smooth);
  Band(inner, yBottom, inner, yTop, -1, 0, smooth);
}

// `mn` must be the lower corner on each axis; swapping one axis turns the faces inwards.
void MeshBuilder::Box(Vector3 mn, Vector3 mx) {
  const Vector3 normals[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                              Vector3::down(),  Vector3::forward(), Vector3::back()};
  for (const Vector3& n : normals) {
    // Two axes spanning the face, then its four corners.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
    // With v = n x u, the corners a, b, c already wind towards n, so Triangle is enough here.
    Vector3 v = Vector3::Cross(n, u);
    Vector3 centre = (mn + mx) * 0.5f, half = (mx - mn) * 0.5f;
    auto corner = [&](float su, float sv) {
      Vector3 p = n + u * su + v * sv;
      return Vector3(centre.x + p.x * half.x, centre.y + p.y * half.y, centre.z + p.z * half.z);
    };
    uint32_t a = Vertex(corner(-1, -1), n), b = Vertex(corner(1, -1), n),
             c = Vertex(corner(1, 1), n), d = Vertex(corner(-1, 1), n);
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
}

void MeshBuilder::Sphere(Vector3 centre, float radius, int rings, int segments) {
  uint32_t first = static_cast<uint32_t>(mesh_->vertices.size());
  for (int r = 0; r <= rings; ++r) {
    float phi = engine::kPi * static_cast<float>(r) / static_cast<float>(rings);
    // The last column repeats the first at a full turn, so the quads below need no wrap-around.
    // With 10 rings and 16 segments this makes 11 rows of 17 vertices.
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * engine::kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      Vertex(centre + n * radius, n);
    }
  }
  uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = first + r * stride + s, b = a + stride;
      Triangle(a, b, a + 1);
      Triangle(a + 1, b, b + 1);
    }
}

void MeshBuilder::Cylinder(float radius, float yBottom, float yTop, int segments, bool caps) {
  Outline o = Circle(radius, segments);
  Band(o, yBottom, o, yTop, 1, 0, true);
  if (caps) {
    Cap(o, yTop, true);
    Cap(o, yBottom, false);
  }
}

std::unique_ptr<engine::Mesh> MeshBuilder::Build() {
  auto out = std::move(mesh_);
  // A fresh mesh keeps the builder usable after the move, but it does not carry the name over.
  mesh_ = std::make_unique<engine::Mesh>();
  if (out->submeshStarts.size() == 1) out->submeshStarts.clear();
  out->RecalculateBounds();
  return out;
}

}  // namespace content
