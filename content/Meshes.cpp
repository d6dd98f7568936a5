#include "content/Meshes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "content/AssetTable.h"
#include "content/MeshBuilder.h"
#include "engine/Resources.h"

namespace content {

using engine::Vector2;
using engine::Vector3;

namespace {

using Factory = AssetFactory<engine::Mesh>;

AssetTable<engine::Mesh>& Table() {
  static AssetTable<engine::Mesh> table;
  return table;
}

void Add(const std::string& path, Factory f) {
  Table().emplace_back(path, std::move(f));
}

// ---- Tile bodies -------------------------------------------------------------------------
// Submesh 0 is the outline: a rounded rim round the top, a recessed floor and a dark foot
// (a stationary tile, drawn with the outline material only, shows as a low dark socket).
// Submesh 1 is the body in the face colour: walls and a soft pillow of a face.

using ShapeFn = std::function<Outline(float inset)>;

constexpr float kFootHeight = 0.1f;
// A separator reaches a little into both tiles' bodies, and as far across as their straight
// sides run.
constexpr float kSeparatorHalf = 0.1f, kSeparatorWidth = 0.25f;

std::unique_ptr<engine::Mesh> TileBody(const std::string& name, const ShapeFn& shape, int style) {
  MeshBuilder b(name);
  const float rimBevel = 0.035f, floorY = kTileFace - 0.04f;
  Outline outer = shape(0), rimInner = shape(0.05f), floorEdge = shape(0.065f);
  b.Band(outer, kTileBack, outer, kTileBack + kFootHeight, 1, 0);
  b.Cap(outer, kTileBack, false);
  b.Band(outer, kTileFace - rimBevel, rimInner, kTileFace, 1, 1);
  b.Band(rimInner, kTileFace, floorEdge, floorY, -1, 1);
  b.Cap(floorEdge, floorY, true);

  b.NextSubmesh();
  b.Band(outer, kTileBack + kFootHeight, outer, kTileFace - rimBevel, 1, 0);
  // The face stays just under kTileFace: symbols and their glows sit on that height.
  const float faceTop = kTileFace - 0.003f;
  Outline faceEdge = shape(0.07f), faceTopEdge = shape(0.1f);
  // The face block's own floor, unseen on the tile's floor: both are closed solids.
  b.Cap(faceEdge, floorY, false);
  if (style == 2) {
    // Joiner face: flat, so the joiner's pictures read cleanly.
    b.Band(faceEdge, floorY, faceEdge, faceTop, 1, 0);
    b.Cap(faceEdge, faceTop, true);
  } else {
    b.Band(faceEdge, floorY, faceEdge, faceTop - 0.02f, 1, 0);
    b.Band(faceEdge, faceTop - 0.02f, faceTopEdge, faceTop, 1, 1);
    if (style == 1) {
      // Double tile: a second, inner step.
      Outline step = shape(0.17f), stepTop = shape(0.19f);
      b.Band(faceTopEdge, faceTop, step, faceTop, 0, 1);
      b.Band(step, faceTop, stepTop, faceTop + 0.02f, 1, 1);
      b.Cap(stepTop, faceTop + 0.02f, true);
    } else {
      // Rings across the face, so that a ripple shows on it.
      Outline ring = faceTopEdge;
      for (float inset : {0.17f, 0.24f, 0.31f}) {
        Outline next = shape(inset);
        b.Band(ring, faceTop, next, faceTop, 0, 1);
        ring = next;
      }
      b.Cap(ring, faceTop, true);
    }
  }
  return b.Build();
}

// Tiles are at most about 200 pixels across on screen: four segments a corner and 32 round
// the disc keep the outline within a pixel of the true curve, with a third fewer triangles.
Outline SquareShape(float inset) {
  return RoundedRect(kTileHalf - inset, kTileHalf - inset, std::max(0.02f, 0.17f - inset), 4);
}

Outline RoundShape(float inset) {
  return Circle(kTileHalf - inset, 32);
}

// ---- Symbols -----------------------------------------------------------------------------
// Submesh 0 the top (the symbol's colour), submesh 1 the sides (its darker base).

constexpr float kSymbolHeight = 0.05f;

struct SymbolParts {
  std::vector<Outline> solids;
  std::vector<std::pair<Outline, Outline>> rings;
};

std::unique_ptr<engine::Mesh> SymbolMesh(const std::string& name, const SymbolParts& parts,
                                         float height = kSymbolHeight) {
  MeshBuilder b(name);
  for (const Outline& o : parts.solids) b.Cap(o, height, true);
  for (const auto& [outer, inner] : parts.rings) b.Band(outer, height, inner, height, 0, 1);
  b.NextSubmesh();
  for (const Outline& o : parts.solids) b.Band(o, 0, o, height, 1, 0, false);
  for (const auto& [outer, inner] : parts.rings) {
    b.Band(outer, 0, outer, height, 1, 0, outer.size() > 12);
    b.Band(inner, 0, inner, height, -1, 0, inner.size() > 12);
  }
  return b.Build();
}

Outline Bar(float halfLength, float halfWidth, float degrees, Vector2 at = {}) {
  return Moved(Rotated(RoundedRect(halfLength, halfWidth, halfWidth * 0.9f, 4), degrees), at);
}

SymbolParts SymbolShape(const std::string& type) {
  SymbolParts p;
  if (type == "circle") {
    p.rings.push_back({Circle(0.2f, 48), Circle(0.125f, 48)});
  } else if (type == "square") {
    p.solids.push_back(RoundedRect(0.16f, 0.16f, 0.045f));
  } else if (type == "square_empty") {
    p.rings.push_back({RoundedRect(0.18f, 0.18f, 0.06f), RoundedRect(0.11f, 0.11f, 0.02f)});
  } else if (type == "x") {
    p.solids.push_back(Bar(0.21f, 0.05f, 45));
    p.solids.push_back(Bar(0.21f, 0.05f, -45));
  } else if (type == "hexa") {
    p.rings.push_back({Regular(6, 0.2f, 90), Regular(6, 0.125f, 90)});
  } else if (type == "six") {
    for (float a : {0.0f, 60.0f, 120.0f}) p.solids.push_back(Bar(0.2f, 0.042f, a + 90));
  } else if (type == "character_a") {
    p.solids.push_back(Bar(0.2f, 0.045f, 68, {-0.075f, -0.01f}));
    p.solids.push_back(Bar(0.2f, 0.045f, 112, {0.075f, -0.01f}));
    p.solids.push_back(Bar(0.09f, 0.04f, 0, {0, -0.04f}));
  } else if (type == "arrow") {
    p.solids.push_back(Bar(0.04f, 0.14f, 0, {0, -0.07f}));
    p.solids.push_back(Outline{{0.17f, 0.02f}, {0, 0.21f}, {-0.17f, 0.02f}});
  } else if (type == "real_hexa") {
    p.rings.push_back({Regular(6, 0.3f, 90), Regular(6, 0.22f, 90)});
  }
  return p;
}

// ---- Connector pieces and joiner pieces ----------------------------------------------------

constexpr float kStripHalfWidth = 0.06f;
constexpr float kStripHeight = 0.03f;

void Strip(MeshBuilder& b, float x0, float x1, float degrees, float halfWidth = kStripHalfWidth) {
  Outline o =
      Rotated(Moved(RoundedRect((x1 - x0) * 0.5f, halfWidth, std::min(0.02f, halfWidth * 0.5f), 3),
                    {(x0 + x1) * 0.5f, 0}),
              degrees);
  b.Prism(o, 0, kStripHeight, false, false);
}

// A quarter arc joining the middles of the +x and -z edges (a segment's right and down ends).
void Corner(MeshBuilder& b, float radius = 0.5f) {
  Outline outer, inner;
  const int seg = 12;
  const Vector2 centre{0.5f, -0.5f};
  auto at = [&](float r, int i) {
    const float a = (90.0f + 90.0f * static_cast<float>(i) / seg) * engine::kDeg2Rad;
    return Vector2{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
  };
  for (int i = 0; i <= seg; ++i) outer.push_back(at(radius + kStripHalfWidth, i));
  for (int i = seg; i >= 0; --i) inner.push_back(at(radius - kStripHalfWidth, i));
  Outline band = outer;
  band.insert(band.end(), inner.begin(), inner.end());
  // The band is not star-shaped from its centroid: cap it quad by quad.
  for (int i = 0; i < seg; ++i) {
    Outline quad{outer[i], outer[i + 1], inner[seg - i - 1], inner[seg - i]};
    b.Cap(quad, kStripHeight, true);
  }
  b.Band(band, 0, band, kStripHeight, 1, 0, false);
}

// A bar of rectangular section swept along a path in the x-y plane: `path` the points of its
// underside, `up` the unit normals its top faces there; `thickness` along them, `halfWidth`
// along z. Bends round edges and bridges over crossings.
void SweepXY(MeshBuilder& b, const std::vector<Vector2>& path, const std::vector<Vector2>& up,
             float thickness, float halfWidth) {
  auto p3 = [](Vector2 p, float z) { return Vector3(p.x, p.y, z); };
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const Vector2 a0 = path[i], a1 = path[i + 1];
    const Vector2 t0 = a0 + up[i] * thickness, t1 = a1 + up[i + 1] * thickness;
    const Vector3 n0(up[i].x, up[i].y, 0), n1(up[i + 1].x, up[i + 1].y, 0);
    auto quad = [&b](Vector3 p, Vector3 q, Vector3 r, Vector3 s, Vector3 np, Vector3 nq) {
      const uint32_t ia = b.Vertex(p, np), ib = b.Vertex(q, nq), ic = b.Vertex(r, nq),
                     id = b.Vertex(s, np);
      b.Triangle(ia, ib, ic);
      b.Triangle(ia, ic, id);
    };
    quad(p3(t0, -halfWidth), p3(t1, -halfWidth), p3(t1, halfWidth), p3(t0, halfWidth), n0, n1);
    quad(p3(a0, -halfWidth), p3(a1, -halfWidth), p3(a1, halfWidth), p3(a0, halfWidth), -n0, -n1);
    for (float z : {-halfWidth, halfWidth}) {
      const Vector3 n(0, 0, z > 0 ? 1.0f : -1.0f);
      quad(p3(a0, z), p3(a1, z), p3(t1, z), p3(t0, z), n, n);
    }
  }
  for (size_t i : {size_t{0}, path.size() - 1}) {
    const Vector2 d = i == 0 ? path[0] - path[1] : path[i] - path[i - 1];
    const Vector3 n = Vector3(d.x, d.y, 0).normalized();
    const Vector2 a = path[i], t = path[i] + up[i] * thickness;
    const uint32_t ia = b.Vertex(p3(a, -halfWidth), n), ib = b.Vertex(p3(a, halfWidth), n),
                   ic = b.Vertex(p3(t, halfWidth), n), id = b.Vertex(p3(t, -halfWidth), n);
    b.Triangle(ia, ib, ic);
    b.Triangle(ia, ic, id);
  }
}

// A strip that rises over whatever crosses it between x0 and x1.
void Bridge(MeshBuilder& b, float x0, float x1, float rise) {
  std::vector<Vector2> path, up;
  const int seg = 12;
  for (int i = 0; i <= seg; ++i) {
    const float t = static_cast<float>(i) / seg;
    const float x = x0 + (x1 - x0) * t;
    path.push_back({x, rise * std::sin(engine::kPi * t)});
    const float slope = rise * engine::kPi * std::cos(engine::kPi * t) / (x1 - x0);
    up.push_back(Vector2{-slope, 1}.normalized());
  }
  SweepXY(b, path, up, kStripHeight, kStripHalfWidth);
}

std::unique_ptr<engine::Mesh> ConnectorPiece(const std::string& name,
                                             const std::function<void(MeshBuilder&)>& f) {
  MeshBuilder b(name);
  f(b);
  return b.Build();
}

// Joiner pieces, seen from the camera as a picture on the tile's face: submesh 0 the dark sides
// and a thin rim round the top (the shape stays crisp on light and dark faces alike), submesh 1
// the top inside the rim, which shows the state. Outer and inner outlines have one vertex count:
// the rim joins them point by point. Nodes sit inside each shape (game/networks).

constexpr float kJoinerPieceHeight = 0.04f;
constexpr float kJoinerRim = 0.02f;
constexpr float kJoinerBarHalfLength = 0.34f;
constexpr float kJoinerBarHalfWidth = 0.06f;
constexpr float kJoinerDotRadius = 0.09f;
constexpr float kJoinerQuarterRadius = 0.35f;

std::unique_ptr<engine::Mesh> JoinerPiece(const std::string& name, const Outline& outer,
                                          const Outline& inner, bool smooth) {
  MeshBuilder b(name);
  b.Band(outer, 0, outer, kJoinerPieceHeight, 1, 0, smooth);
  b.Band(outer, kJoinerPieceHeight, inner, kJoinerPieceHeight, 0, 1);
  b.NextSubmesh();
  b.Cap(inner, kJoinerPieceHeight, true);
  return b.Build();
}

Outline QuarterDisc(float r, float cut) {
  Outline o;
  const int seg = 14;
  for (int i = 0; i <= seg; ++i) {
    float a = 90.0f * static_cast<float>(i) / seg * engine::kDeg2Rad;
    o.push_back({r * std::cos(a), r * std::sin(a)});
  }
  if (cut > 0) {
    for (int i = seg; i >= 0; --i) {
      float a = 90.0f * static_cast<float>(i) / seg * engine::kDeg2Rad;
      o.push_back({cut * std::cos(a), cut * std::sin(a)});
    }
  } else {
    o.push_back({0, 0});
  }
  return o;
}

// The quarter of a disc in the tile's lower left, its corner on the tile's centre; `inset`
// moves every side in.
Outline JoinerQuarterDisc(float inset) {
  const int seg = 16;
  const float r = kJoinerQuarterRadius - inset;
  const float a = std::asin(std::min(1.0f, inset / r));
  Outline o{{-inset, -inset}};
  for (int i = 0; i <= seg; ++i) {
    const float t = engine::kPi + a + (0.5f * engine::kPi - 2 * a) * static_cast<float>(i) / seg;
    o.push_back({r * std::cos(t), r * std::sin(t)});
  }
  return o;
}

// The whole lower-left quarter of the tile, square but for its outer corners.
Outline JoinerQuarterSquare(float inset) {
  const float half = kJoinerQuarterRadius / 2 - inset;
  const float r = 0.05f - inset * 0.5f;
  const float radii[4] = {0, r, r, r};
  return Moved(RoundedRect4(half, half, radii, 4),
               {-kJoinerQuarterRadius / 2, -kJoinerQuarterRadius / 2});
}

// ---- Move places -------------------------------------------------------------------------
// A plate whose top is at y = 0; the corner radii decide how it joins its neighbours.

constexpr float kTargetMarkRadius = 0.3f;
constexpr float kTargetMarkHeight = 0.012f;

std::unique_ptr<engine::Mesh> Plate(const std::string& name, float r0, float r1, float r2, float r3,
                                    float half = 0.5f) {
  MeshBuilder b(name);
  const float bevel = 0.03f, depth = 0.14f;
  const float outerR[4] = {r0, r1, r2, r3};
  float innerR[4];
  for (int i = 0; i < 4; ++i) innerR[i] = outerR[i] > bevel ? outerR[i] - bevel : 0;
  Outline outer = RoundedRect4(half, half, outerR, 4);
  Outline inner = RoundedRect4(half - bevel, half - bevel, innerR, 4);
  if (outer.size() == inner.size()) {
    b.BevelledPrism(outer, inner, -depth, 0, bevel);
  } else {
    b.Prism(outer, -depth, 0);
  }
  b.Cap(outer, -depth, false);
  return b.Build();
}

std::unique_ptr<engine::Mesh> CornerFillet(const std::string& name, bool inner) {
  // A small quarter piece filling the gap where rounded plates meet around a corner.
  MeshBuilder b(name);
  Outline o;
  const float r = 0.2f;
  const int seg = 8;
  if (inner) {
    o.push_back({0.5f, 0.5f});
    for (int i = 0; i <= seg; ++i) {
      float a = (180.0f + 90.0f * static_cast<float>(i) / seg) * engine::kDeg2Rad;
      o.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
    }
  } else {
    o = QuarterDisc(r, 0);
    o = Moved(o, {0.3f, 0.3f});
  }
  b.Prism(o, -0.14f, 0, true, false);
  return b.Build();
}

// A grid in the x-z plane, fine enough for ripples (fog, shadows, move areas).
std::unique_ptr<engine::Mesh> Grid(const std::string& name, int n) {
  MeshBuilder b(name);
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      float fx = static_cast<float>(x) / n - 0.5f, fz = static_cast<float>(z) / n - 0.5f;
      b.Vertex({fx, 0, fz}, Vector3::up(), {fx + 0.5f, fz + 0.5f});
    }
  uint32_t stride = static_cast<uint32_t>(n + 1);
  for (uint32_t z = 0; z < static_cast<uint32_t>(n); ++z)
    for (uint32_t x = 0; x < static_cast<uint32_t>(n); ++x) {
      uint32_t a = z * stride + x;
      b.Triangle(a, a + stride, a + 1);
      b.Triangle(a + 1, a + stride, a + stride + 1);
    }
  return b.Build();
}

// ---- Mechanisms ----------------------------------------------------------------------------
// Flat pieces (arrows, rings) are symmetric about their middle height: flipped over, they
// read as their own mirror image.

// A flat band along an arc of the x-z plane, from `fromDeg` to `toDeg` (angles from +x towards
// +z), with an arrow head at its end when asked.
void FlatArc(MeshBuilder& b, float radius, float halfWidth, float fromDeg, float toDeg,
             float halfHeight, bool head) {
  const int segments = std::max(2, static_cast<int>(std::fabs(toDeg - fromDeg) / 10));
  auto at = [](float r, float deg) {
    const float a = deg * engine::kDeg2Rad;
    return Vector2(r * std::cos(a), r * std::sin(a));
  };
  const float sense = toDeg >= fromDeg ? 1.0f : -1.0f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / segments;
    const float a1 = fromDeg + (toDeg - fromDeg) * static_cast<float>(i + 1) / segments;
    Outline quad{at(radius + halfWidth, a0), at(radius + halfWidth, a1), at(radius - halfWidth, a1),
                 at(radius - halfWidth, a0)};
    if (sense < 0) std::reverse(quad.begin(), quad.end());
    b.Prism(quad, -halfHeight, halfHeight, true, false);
  }
  if (!head) return;
  // The head: a triangle across the band's end, pointing on along the arc.
  const float tipDeg = toDeg + sense * (halfWidth * 3.2f / radius) / engine::kDeg2Rad;
  Outline tip{at(radius + halfWidth * 2.4f, toDeg), at(radius, tipDeg),
              at(radius - halfWidth * 2.4f, toDeg)};
  if (sense < 0) std::reverse(tip.begin(), tip.end());
  b.Prism(tip, -halfHeight, halfHeight, true, false);
}

// A flat straight arrow from `from` to `to` in the x-z plane.
void FlatArrow(MeshBuilder& b, Vector2 from, Vector2 to, float halfWidth, float halfHeight) {
  const Vector2 along = (to - from).normalized();
  const Vector2 across{-along.y, along.x};
  const float headLength = halfWidth * 3.2f;
  const Vector2 neck = to - along * headLength;
  b.Prism({from - across * halfWidth, neck - across * halfWidth, neck + across * halfWidth,
           from + across * halfWidth},
          -halfHeight, halfHeight, true, false);
  b.Prism({neck - across * (halfWidth * 2.4f), to, neck + across * (halfWidth * 2.4f)}, -halfHeight,
          halfHeight, true, false);
}

// A gear: teeth round a rim, star-shaped from its centre.
Outline Gear(int teeth, float outer, float inner) {
  Outline o;
  for (int i = 0; i < teeth * 4; ++i) {
    const float a =
        360.0f * static_cast<float>(i) / static_cast<float>(teeth * 4) * engine::kDeg2Rad;
    const float r = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
    o.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return o;
}

void FillTable() {
  // Tile bodies.
  Add("Models/domino_solid_complex_2",
      [] { return TileBody("domino_solid_complex_2", SquareShape, 0); });
  Add("Models/domino_solid_complex_double",
      [] { return TileBody("domino_solid_complex_double", SquareShape, 1); });
  Add("Models/domino_solid_complex_double_joiner",
      [] { return TileBody("domino_solid_complex_double_joiner", SquareShape, 2); });
  Add("Models/domino_circle", [] { return TileBody("domino_circle", RoundShape, 0); });
  // A separator fills the gap between two tiles of a group (model x runs across the gap), so
  // they read as one body: its sides in the face colour, its foot and rims dark like theirs.
  Add("Models/separator_bg", [] {
    MeshBuilder b("separator_bg");
    b.Box({-kSeparatorHalf, kTileBack + kFootHeight, -kSeparatorWidth},
          {kSeparatorHalf, kTileFace - 0.03f, kSeparatorWidth});
    return b.Build();
  });
  Add("Models/separator_outline", [] {
    MeshBuilder b("separator_outline");
    b.Box({-kSeparatorHalf, kTileBack, -kSeparatorWidth - 0.04f},
          {kSeparatorHalf, kTileBack + kFootHeight, kSeparatorWidth + 0.04f});
    for (float side : {-1.0f, 1.0f})
      b.Box({-kSeparatorHalf, kTileFace - 0.035f,
             side > 0 ? kSeparatorWidth : -kSeparatorWidth - 0.04f},
            {kSeparatorHalf, kTileFace - 0.005f,
             side > 0 ? kSeparatorWidth + 0.04f : -kSeparatorWidth});
    return b.Build();
  });
  // The tile's background block (hidden in play): a plain rounded slab.
  Add("Models/domino_bg", [] {
    MeshBuilder b("domino_bg");
    b.Prism(SquareShape(0), kTileBack, kTileFace, true);
    return b.Build();
  });

  // Symbols and their fills.
  for (const char* type : {"none", "circle", "square", "square_empty", "x", "hexa", "six",
                           "character_a", "arrow", "real_hexa"}) {
    std::string t = type;
    Add("Models/symbol_" + t, [t] { return SymbolMesh("symbol_" + t, SymbolShape(t)); });
  }
  Add("Models/symbol_circle_fill", [] {
    return SymbolMesh("symbol_circle_fill", {{Circle(0.125f, 48)}, {}}, 0.035f);
  });
  Add("Models/symbol_hexa_fill", [] {
    return SymbolMesh("symbol_hexa_fill", {{Regular(6, 0.125f, 90)}, {}}, 0.035f);
  });
  Add("Models/symbol_real_hexa_fill", [] {
    return SymbolMesh("symbol_real_hexa_fill", {{Regular(6, 0.22f, 90)}, {}}, 0.035f);
  });

  // The arm: a bar from its origin along +x, one unit long (the game scales x to its length).
  Add("Models/symbol_connector", [] {
    MeshBuilder b("symbol_connector");
    b.Box({0, 0, -0.05f}, {1, 0.04f, 0.05f});
    return b.Build();
  });
  // The mark of a hidden arm: a short low stub from its origin along +x, under the shown arm.
  Add("Models/symbol_arm_mark", [] {
    MeshBuilder b("symbol_arm_mark");
    b.Box({0, 0, -0.04f}, {0.11f, 0.02f, 0.04f});
    return b.Build();
  });
  // The arm's gutter under the arm (render-order piece) and the stretching piece between arms.
  Add("Models/symbol_connector_rynna", [] {
    MeshBuilder b("symbol_connector_rynna");
    b.Box({0, -0.005f, -0.065f}, {1, 0.01f, 0.065f});
    return b.Build();
  });
  Add("Models/symbol_connector_deformer", [] {
    MeshBuilder b("symbol_connector_deformer");
    b.Box({-0.5f, 0, -0.045f}, {0.5f, 0.035f, 0.045f});
    return b.Build();
  });

  // Connector tile segments: strips on the face running to the cell's edges (submesh 0 shows
  // the line's state). Every shape reads apart: the thin and the middle-weight lines, the
  // bridge of a line that hops over a crossing, the T, the cross and the corner.
  Add("Models/connector_line", [] {
    return ConnectorPiece("connector_line", [](MeshBuilder& b) { Strip(b, -0.5f, 0.5f, 0); });
  });
  Add("Models/connector_line_half", [] {
    return ConnectorPiece("connector_line_half",
                          [](MeshBuilder& b) { Strip(b, -0.5f, 0.5f, 0, kStripHalfWidth * 0.5f); });
  });
  Add("Models/connector_line_3_4", [] {
    return ConnectorPiece("connector_line_3_4", [](MeshBuilder& b) {
      Strip(b, -0.5f, 0.5f, 0, kStripHalfWidth * 0.75f);
    });
  });
  Add("Models/connector_line_break", [] {
    return ConnectorPiece("connector_line_break", [](MeshBuilder& b) {
      Strip(b, -0.5f, -0.2f, 0);
      Strip(b, 0.2f, 0.5f, 0);
      Bridge(b, -0.22f, 0.22f, 0.1f);
    });
  });
  Add("Models/connector_line_cross", [] {
    return ConnectorPiece("connector_line_cross", [](MeshBuilder& b) {
      Strip(b, -0.5f, 0.5f, 0);
      Strip(b, -0.5f, 0.5f, 90);
    });
  });
  Add("Models/connector_line_three", [] {
    return ConnectorPiece("connector_line_three", [](MeshBuilder& b) {
      Strip(b, -0.5f, 0.5f, 0);
      Strip(b, 0, 0.5f, 90);
    });
  });
  Add("Models/connector_corner_thin",
      [] { return ConnectorPiece("connector_corner_thin", [](MeshBuilder& b) { Corner(b); }); });
  // Half of the bend round an edge between two faces, from a face's strip (at y = 0.1 over the
  // edge, which is the origin) a quarter of the way round; the piece of the other face's end
  // meets it there.
  Add("Models/connector_line_bend", [] {
    return ConnectorPiece("connector_line_bend", [](MeshBuilder& b) {
      std::vector<Vector2> path, up;
      const int seg = 6;
      for (int i = 0; i <= seg; ++i) {
        const float a = 45.0f * static_cast<float>(i) / seg * engine::kDeg2Rad;
        up.push_back({std::sin(a), std::cos(a)});
        path.push_back(up.back() * kTileFace);
      }
      SweepXY(b, path, up, kStripHeight, kStripHalfWidth);
    });
  });
  // The stub out of a connected arm across the gap to the next tile (submesh 1 shows the
  // state), and the cap on an open segment end.
  Add("Models/connector_line_start", [] {
    MeshBuilder b("connector_line_start");
    b.Box({0, 0, -kStripHalfWidth}, {0.16f, 0.004f, kStripHalfWidth});
    b.NextSubmesh();
    b.Box({0, 0.004f, -kStripHalfWidth}, {0.16f, kStripHeight, kStripHalfWidth});
    return b.Build();
  });
  Add("Models/connector_end_cap", [] {
    MeshBuilder b("connector_end_cap");
    b.Prism(Circle(0.08f, 24), 0, kStripHeight + 0.01f, false);
    return b.Build();
  });

  // Joiner pieces.
  Add("Models/symbol_joiner_belka", [] {
    const float l = kJoinerBarHalfLength, w = kJoinerBarHalfWidth, d = kJoinerRim;
    return JoinerPiece("symbol_joiner_belka", RoundedRect(l, w, w, 6),
                       RoundedRect(l - d, w - d, w - d, 6), true);
  });
  Add("Models/symbol_joiner_dot", [] {
    return JoinerPiece("symbol_joiner_dot", Circle(kJoinerDotRadius, 28),
                       Circle(kJoinerDotRadius - kJoinerRim, 28), true);
  });
  Add("Models/symbol_joiner_circle_full", [] {
    return JoinerPiece("symbol_joiner_circle_full", JoinerQuarterSquare(0),
                       JoinerQuarterSquare(kJoinerRim), false);
  });
  Add("Models/symbol_joiner_circle_cut", [] {
    return JoinerPiece("symbol_joiner_circle_cut", JoinerQuarterDisc(0),
                       JoinerQuarterDisc(kJoinerRim), false);
  });

  // Move places.
  const float R = 0.2f;
  Add("Models/move_block_4_rounded", [R] { return Plate("move_block_4_rounded", R, R, R, R); });
  Add("Models/move_block_2_rounded", [R] { return Plate("move_block_2_rounded", R, 0, 0, R); });
  Add("Models/move_block_2_rounded_podkladka_a",
      [R] { return Plate("move_block_2_rounded_podkladka_a", R, R, 0, 0); });
  Add("Models/move_block_2_rounded_podkladka_b",
      [R] { return Plate("move_block_2_rounded_podkladka_b", 0, 0, R, R); });
  Add("Models/move_block_2_rounded_cross",
      [R] { return Plate("move_block_2_rounded_cross", R, 0, R, 0); });
  Add("Models/move_block_2_rounded_cross_podkladka_a",
      [R] { return Plate("move_block_2_rounded_cross_podkladka_a", 0, R, 0, R); });
  Add("Models/move_block_2_rounded_cross_podkladka_b",
      [R] { return Plate("move_block_2_rounded_cross_podkladka_b", R, 0, 0, 0); });
  Add("Models/move_block_2_rounded_solo",
      [R] { return Plate("move_block_2_rounded_solo", R, R, R, R, 0.46f); });
  Add("Models/move_block_outer_corner",
      [] { return CornerFillet("move_block_outer_corner", false); });
  Add("Models/move_block_inner_corner",
      [] { return CornerFillet("move_block_inner_corner", true); });
  Add("Models/move_block_inner_corner_cross", [] {
    MeshBuilder b("move_block_inner_corner_cross");
    b.Prism(RoundedRect(0.12f, 0.12f, 0.04f), -0.14f, 0, true);
    return b.Build();
  });
  // Marks on the plates a pressed group can reach, just over their tops: a disc where it can
  // step or slide, a ring where a roll lands (told apart by shape, not only by colour).
  Add("Models/move_place_target", [] {
    MeshBuilder b("move_place_target");
    b.Prism(Circle(kTargetMarkRadius * 0.55f, 32), 0, kTargetMarkHeight, true);
    return b.Build();
  });
  Add("Models/move_place_roll_target", [] {
    MeshBuilder b("move_place_roll_target");
    b.RingPrism(Circle(kTargetMarkRadius, 40), Circle(kTargetMarkRadius * 0.7f, 40), 0,
                kTargetMarkHeight);
    return b.Build();
  });

  // Lasers: a beam part one unit long along +y, the start ball, the emitter (slot 1 shows the
  // state).
  Add("Models/laser_beam", [] {
    MeshBuilder b("laser_beam");
    b.Cylinder(0.045f, 0, 1, 12);
    return b.Build();
  });
  Add("Models/laser_ball", [] {
    MeshBuilder b("laser_ball");
    b.Sphere({0, 0, 0}, 0.7f, 10, 16);
    return b.Build();
  });
  Add("Models/laser_emitter", [] {
    MeshBuilder b("laser_emitter");
    b.Prism(Circle(0.11f, 24), 0, 0.05f, false);
    b.NextSubmesh();
    b.Prism(Circle(0.065f, 24), 0.05f, 0.075f, false);
    return b.Build();
  });

  // The character (the tile's own body is its body). Its hand: a mitten pointing along +y
  // from the wrist, with a thumb; at rest it stands up off the face, gripping it lies forward.
  Add("Models/hand", [] {
    MeshBuilder b("hand");
    const Outline palm = RoundedRect(0.07f, 0.13f, 0.06f);
    b.BevelledPrism(palm, RoundedRect(0.04f, 0.1f, 0.04f), -0.03f, 0.2f, 0.04f);
    b.Cap(palm, -0.03f, false);
    b.BevelledPrism(Moved(RoundedRect(0.045f, 0.042f, 0.035f), {0, 0.155f}),
                    Moved(RoundedRect(0.025f, 0.022f, 0.018f), {0, 0.155f}), -0.03f, 0.085f, 0.02f);
    return b.Build();
  });
  // An arm: a bar along +x on the face, from near the eyes to the tile's edge.
  Add("Models/character_arm", [] {
    MeshBuilder b("character_arm");
    b.BevelledPrism(Moved(RoundedRect(0.12f, 0.06f, 0.055f), {0.34f, 0}),
                    Moved(RoundedRect(0.1f, 0.04f, 0.038f), {0.34f, 0}), kTileFace - 0.02f,
                    kTileFace + 0.08f, 0.03f);
    return b.Build();
  });
  // The face: the whites of two big eyes (submesh 0); their dark rims, pupils and a smile
  // (submesh 1).
  Add("Models/character_face", [] {
    MeshBuilder b("character_face");
    const float white = kTileFace + 0.012f, pupil = kTileFace + 0.02f;
    auto ellipse = [](float rx, float rz, Vector2 at) {
      Outline o;
      for (int i = 0; i < 32; ++i) {
        const float a = 2 * engine::kPi * static_cast<float>(i) / 32;
        o.push_back({at.x + rx * std::cos(a), at.y + rz * std::sin(a)});
      }
      return o;
    };
    const Vector2 eyes[2] = {{-0.12f, 0.08f}, {0.12f, 0.08f}};
    for (Vector2 at : eyes) b.Prism(ellipse(0.085f, 0.11f, at), 0, white);
    b.NextSubmesh();
    for (Vector2 at : eyes) b.Prism(ellipse(0.105f, 0.13f, at), 0, white - 0.004f);
    for (Vector2 at : eyes) b.Prism(Moved(Circle(0.05f, 24), {at.x, at.y - 0.02f}), white, pupil);
    // A smile: an arc of short bars.
    for (int i = -2; i <= 2; ++i) {
      const float a = static_cast<float>(i) * 22 * engine::kDeg2Rad;
      b.Prism(Bar(0.032f, 0.022f, static_cast<float>(i) * 22,
                  {0.13f * std::sin(a), -0.08f - 0.13f * std::cos(a) + 0.02f}),
              0, white);
    }
    return b.Build();
  });
  // Walls on a tile edge: a low bar along x.
  Add("Models/wall", [] {
    MeshBuilder b("wall");
    b.BevelledPrism(RoundedRect(0.48f, 0.06f, 0.05f), RoundedRect(0.46f, 0.04f, 0.03f), 0, 0.12f,
                    0.02f);
    return b.Build();
  });

  // Mechanisms beside the boards, the height of a tile (model y from the tile's back to its
  // face), slot 0 the body, slot 1 the top. A multi-plane rotator is a gear with a hub; a rail
  // two bars with sleepers and a slider on them. Their arrows (one unit of y thick, centred)
  // show where the board goes: a curved one round the hub, a straight one along the rail.
  Add("Models/multi_plane_rotator", [] {
    MeshBuilder b("multi_plane_rotator");
    b.Prism(Gear(10, 0.44f, 0.37f), kTileBack, 0.0f, true);
    b.NextSubmesh();
    b.BevelledPrism(Circle(0.3f, 40), Circle(0.27f, 40), 0.0f, 0.07f, 0.02f);
    return b.Build();
  });
  Add("Models/multi_plane_rotator_arrow", [] {
    MeshBuilder b("multi_plane_rotator_arrow");
    FlatArc(b, 0.2f, 0.045f, 200, 430, 0.012f, true);
    return b.Build();
  });
  Add("Models/movable_plane_rail", [] {
    MeshBuilder b("movable_plane_rail");
    b.Prism(RoundedRect(0.4f, 0.47f, 0.08f), kTileBack, -0.2f, true);
    for (float z : {-0.32f, 0.0f, 0.32f})
      b.Box({-0.36f, -0.2f, z - 0.05f}, {0.36f, -0.14f, z + 0.05f});
    b.NextSubmesh();
    for (float x : {-0.22f, 0.22f}) b.Box({x - 0.035f, -0.14f, -0.5f}, {x + 0.035f, -0.06f, 0.5f});
    b.BevelledPrism(RoundedRect(0.3f, 0.16f, 0.06f), RoundedRect(0.27f, 0.13f, 0.04f), -0.06f,
                    0.04f, 0.02f);
    return b.Build();
  });
  Add("Models/movable_plane_rail_arrow", [] {
    MeshBuilder b("movable_plane_rail_arrow");
    FlatArrow(b, {0, -0.3f}, {0, 0.34f}, 0.045f, 0.012f);
    return b.Build();
  });
  // The rotation indicator on a place: a ring of two chasing arrows and an arrow to its right.
  Add("Models/rotation_indicator_ring", [] {
    MeshBuilder b("rotation_indicator_ring");
    FlatArc(b, 0.3f, 0.03f, 20, 150, 0.008f, true);
    FlatArc(b, 0.3f, 0.03f, 200, 330, 0.008f, true);
    return b.Build();
  });
  Add("Models/rotation_indicator_arrow", [] {
    MeshBuilder b("rotation_indicator_arrow");
    FlatArrow(b, {-0.12f, 0}, {0.2f, 0}, 0.035f, 0.008f);
    return b.Build();
  });

  // Plain shapes.
  Add("Models/cube", [] {
    MeshBuilder b("cube");
    b.Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    return b.Build();
  });
  Add("Models/sphere", [] {
    MeshBuilder b("sphere");
    b.Sphere({0, 0, 0}, 0.5f, 12, 20);
    return b.Build();
  });
  Add("Models/cylinder", [] {
    MeshBuilder b("cylinder");
    b.Cylinder(0.5f, -0.5f, 0.5f, 24);
    return b.Build();
  });
  Add("Models/quad", [] { return Grid("quad", 1); });
  Add("Models/grid", [] { return Grid("grid", 24); });
}

// Filled once, on first use, even when worlds start in several threads; read-only after.
const AssetTable<engine::Mesh>& BuiltTable() {
  static const bool filled = (FillTable(), true);
  (void)filled;
  return Table();
}

}  // namespace

void RegisterMeshes() {
  for (const auto& [path, factory] : BuiltTable()) engine::Resources::RegisterMesh(path, factory);
}

const std::vector<std::string>& MeshPaths() {
  static const std::vector<std::string> paths = PathsOf(BuiltTable());
  return paths;
}

}  // namespace content
