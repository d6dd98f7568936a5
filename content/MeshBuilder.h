// Procedural mesh construction for the game's models.
//
// Models are authored y-up, like imported models: a model's face looks along +y and its
// footprint lies in the x-z plane. An object that shows a model carries the local rotation
// kModelEuler, which turns +y to -z (towards the camera, out of the board) and +z to +y.
// Tile bodies span y from kTileBack to kTileFace around the tile's centre; move-place plates
// have their top at y = 0 and lie on the board's surface (the place's mesh child sits 0.5
// behind the place).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"

namespace content {

constexpr engine::Vector3 kModelEuler{-90.0f, 0.0f, 0.0f};
constexpr float kTileFace = 0.1f;    // top of the tile's face (nothing of the tile above it)
constexpr float kTileBack = -0.42f;  // back of the tile body, 0.08 above the place plate
constexpr float kTileHalf = 0.46f;   // half the footprint: a small gap to the neighbours

// A closed outline in the x-z plane (x, z), counter-clockwise seen from +y.
using Outline = std::vector<engine::Vector2>;

Outline RoundedRect(float halfX, float halfZ, float radius, int segments = 6);
// Corner radii in the order (+x,+z), (-x,+z), (-x,-z), (+x,-z); 0 gives a sharp corner.
Outline RoundedRect4(float halfX, float halfZ, const float radii[4], int segments = 6);
Outline Circle(float radius, int segments = 40);
Outline Regular(int sides, float radius, float rotationDeg = 0);
Outline Rotated(const Outline& o, float degrees);
Outline Moved(const Outline& o, engine::Vector2 by);
Outline Scaled(const Outline& o, float s);

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name);

  // Starts the next submesh (drawn with the next material slot).
  void NextSubmesh();
  uint32_t Vertex(engine::Vector3 p, engine::Vector3 n, engine::Vector2 uv = {});
  void Triangle(uint32_t a, uint32_t b, uint32_t c);

  // A flat cap filled from the outline's centroid (convex or star-shaped outlines).
  void Cap(const Outline& o, float y, bool up);
  // A band joining two outlines of equal length: walls, bevels and flat rings. Smooth normals
  // that point away from the outline's centre (`outward` +1, inward -1, 0 neither) and up or
  // down (`up` +1, -1, 0 neither).
  void Band(const Outline& a, float ya, const Outline& b, float yb, int outward, int up,
            bool smooth = true);
  // A solid prism: walls, top cap and, when asked, bottom cap.
  void Prism(const Outline& o, float yBottom, float yTop, bool bottomCap = false,
             bool smooth = true);
  // A prism whose top edge is rounded off by `bevel`: the top cap shrinks by it.
  void BevelledPrism(const Outline& outer, const Outline& inner, float yBottom, float yTop,
                     float bevel, bool smoothWalls = true);
  // A flat ring between an outer and an inner outline, with walls on both sides.
  void RingPrism(const Outline& outer, const Outline& inner, float yBottom, float yTop,
                 bool smooth = true);
  // A closed box, flat faces.
  void Box(engine::Vector3 min, engine::Vector3 max);
  // A UV sphere and a cylinder along +y (for beams and balls).
  void Sphere(engine::Vector3 centre, float radius, int rings = 10, int segments = 16);
  void Cylinder(float radius, float yBottom, float yTop, int segments = 16, bool caps = true);

  std::unique_ptr<engine::Mesh> Build();

 private:
  // A triangle wound to face the way its vertices' normals point: closed solids can then be
  // drawn front faces only.
  void Facing(uint32_t a, uint32_t b, uint32_t c);

  std::unique_ptr<engine::Mesh> mesh_;
};

}  // namespace content
