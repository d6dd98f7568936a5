/*
 * Paints white sprites whose alpha comes from signed distance functions. FillTable pairs each
 * resource path with a factory, and RegisterSprites hands the factories to the engine. A factory
 * made with Paint returns a sprite that holds a paint function, so its pixels are computed when
 * that function is called; two sprites fill their pixels directly instead. Registration and the
 * path list share one table, reached through BuiltTable so that it is filled before it is read.
 */
#include "content/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "content/AssetTable.h"
#include "content/Sdf.h"
#include "engine/Resources.h"

namespace content {

using engine::Vector2;

namespace {

using namespace sdf;

// Paints alpha from a distance field: full inside, fading out over `soft` (sprite units).
std::unique_ptr<engine::Sprite> Paint(const std::string& name, int size, const Sdf& sdf, float soft,
                                      float glow = 0) {
  auto s = std::make_unique<engine::Sprite>();
  s->name = name;
  s->width = s->height = size;
  // The sprite is one unit across whatever its resolution, which matches the -0.5 to 0.5 range of
  // the shapes.
  s->pixelsPerUnit = static_cast<float>(size);
  // Everything is captured by value: the arguments are gone when the function is called later.
  s->paint = [size, sdf, soft, glow] {
    std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Sampling at pixel centres keeps the picture symmetric: at size 128, x runs from -0.496
        // to 0.496.
        Vector2 p{(static_cast<float>(x) + 0.5f) / size - 0.5f,
                  (static_cast<float>(y) + 0.5f) / size - 0.5f};
        float d = sdf(p);
        // The fade is centred on the outline and 2 * soft wide: alpha is 1 at d = -soft, 0.5 at d
        // = 0 and 0 at d = soft.
        float a = 1 - engine::mathf::SmoothStep(0, 1, engine::mathf::InverseLerp(-soft, soft, d));
        // The halo decays with distance: with glow 0.05, alpha is about 0.17 at d = 0.05. Taking
        // the larger value lets the edge fade, 0.5 at the outline, run into the halo without a
        // step.
        if (glow > 0 && d > 0) a = std::max(a, 0.45f * std::exp(-d / glow));
        size_t i = static_cast<size_t>((y * size + x) * 4);
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
        rgba[i + 3] = static_cast<uint8_t>(std::lround(engine::mathf::Clamp01(a) * 255));
      }
    return rgba;
  };
  return s;
}

// The underlay of each symbol shape, a little larger than the symbol.
Sdf PadShape(const std::string& type) {
  if (type == "square" || type == "square_empty")
    return [](Vector2 p) { return Box(p, {0.3f, 0.3f}, 0.1f); };
  if (type == "hexa") return [](Vector2 p) { return Hexagon(p, 0.32f); };
  // The radius goes to the corners, so the flat sides stand at 0.42 * 0.866 = 0.36.
  if (type == "real_hexa") return [](Vector2 p) { return Hexagon(p, 0.42f); };
  if (type == "x")
    return [](Vector2 p) {
      return std::min(Capsule(p, Polar(0.24f, 45), Polar(0.24f, 225), 0.1f),
                      Capsule(p, Polar(0.24f, 135), Polar(0.24f, 315), 0.1f));
    };
  if (type == "six")
    return [](Vector2 p) {
      float d = 1e9f;
      // Each capsule runs through the centre to the opposite angle, so three of them make six
      // arms, 60 degrees apart.
      for (float a : {90.0f, 150.0f, 210.0f})
        d = std::min(d, Capsule(p, Polar(0.24f, a), Polar(0.24f, a + 180), 0.09f));
      return d;
    };
  // Types without a shape of their own, such as "none", "arrow" and "character_a", get the circle.
  return [](Vector2 p) { return Circle(p, 0.32f); };
}

// Glows along connector segments, in a unit cell (segments run to the cell's edges). The
// corner joins the right and the bottom edge; a line's back glow is drawn upright, and its
// group turns it along the line.
Sdf SegmentShape(const std::string& kind, float width, bool back) {
  if (kind == "corner")
    return [width](Vector2 p) {
      // A ring of radius 0.5 about the cell's lower right corner passes through (0.5, 0) and (0,
      // -0.5), the middles of the two edges, so it meets straight segments there.
      return std::fabs((p - Vector2{0.5f, -0.5f}).magnitude() - 0.5f) - width;
    };
  // The other kinds ignore back. A line's front glow matches no case and gets the horizontal run
  // at the end.
  if (kind == "line" && back)
    return [width](Vector2 p) { return Capsule(p, {0, -0.5f}, {0, 0.5f}, width); };
  if (kind == "line_break")
    return [width](Vector2 p) {
      // The round ends narrow the 0.32 gap: 0.18 is left between the outlines at width 0.07, and
      // 0.08 at width 0.12.
      return std::min(Capsule(p, {-0.5f, 0}, {-0.16f, 0}, width),
                      Capsule(p, {0.16f, 0}, {0.5f, 0}, width));
    };
  if (kind == "line_cross")
    return [width](Vector2 p) {
      return std::min(Capsule(p, {-0.5f, 0}, {0.5f, 0}, width),
                      Capsule(p, {0, -0.5f}, {0, 0.5f}, width));
    };
  if (kind == "line_three")
    return [width](Vector2 p) {
      return std::min(Capsule(p, {-0.5f, 0}, {0.5f, 0}, width),
                      Capsule(p, {0, 0}, {0, 0.5f}, width));
    };
  return [width](Vector2 p) { return Capsule(p, {-0.5f, 0}, {0.5f, 0}, width); };
}

using Factory = AssetFactory<engine::Sprite>;

AssetTable<engine::Sprite>& Table() {
  static AssetTable<engine::Sprite> table;
  return table;
}

void Add(const std::string& name, Factory f) {
  Table().emplace_back("Sprites/" + name, std::move(f));
}

void FillTable() {
  for (const char* t : {"none", "circle", "square", "square_empty", "x", "hexa", "six",
                        "character_a", "arrow", "real_hexa"}) {
    // Each factory needs its own string, as it is called after the loop has moved on.
    std::string type = t;
    Add("glow_podkladka_" + type,
        [type] { return Paint("glow_podkladka_" + type, 128, PadShape(type), 0.03f, 0.05f); });
  }
  for (const char* k : {"corner", "line", "line_break", "line_cross", "line_three"}) {
    std::string kind = k;
    Add("connector_" + kind + "_glow", [kind] {
      return Paint("connector_" + kind + "_glow", 64, SegmentShape(kind, 0.07f, false), 0.04f);
    });
    Add("connector_" + kind + "_glow_back", [kind] {
      // Wider and softer than the front glow: it fades out 0.2 from the segment's middle, against
      // 0.11.
      return Paint("connector_" + kind + "_glow_back", 64, SegmentShape(kind, 0.12f, true), 0.08f);
    });
  }
  Add("white", [] {
    auto s = std::make_unique<engine::Sprite>();
    s->name = "white";
    s->pixelsPerUnit = 1;
    s->rgba = {255, 255, 255, 255};
    return s;
  });
  Add("circle", [] {
    return Paint(
        "circle", 128, [](Vector2 p) { return Circle(p, 0.48f); }, 0.01f);
  });
  // The fade is wider than the disc, so even the centre has an alpha of only about 0.93; it
  // reaches 0 at radius 0.5, just at the sprite's edge.
  Add("circle_soft", [] {
    return Paint(
        "circle_soft", 128, [](Vector2 p) { return Circle(p, 0.2f); }, 0.3f);
  });
  Add("ring", [] {
    // The absolute value turns the disc into a band about its outline, here from radius 0.37 to
    // 0.47.
    return Paint(
        "ring", 128, [](Vector2 p) { return std::fabs(Circle(p, 0.42f)) - 0.05f; }, 0.01f);
  });
  Add("rounded_square", [] {
    return Paint(
        "rounded_square", 128,
        [](Vector2 p) {
          return Box(p, {0.48f, 0.48f}, 0.12f);
        },
        0.01f);
  });
  Add("glow_pillar", [] {
    // A soft beam of light, brightest at its base, fading out upwards and to the sides.
    auto s = std::make_unique<engine::Sprite>();
    s->name = "glow_pillar";
    s->width = 16;
    s->height = 64;
    s->pixelsPerUnit = 64;
    s->rgba.resize(16 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 16; ++x) {
        // 0 in the middle and 1 at the sides; the two middle columns get 0.0625.
        float across = std::fabs((static_cast<float>(x) + 0.5f) / 16 - 0.5f) * 2;
        float up = (static_cast<float>(y) + 0.5f) / 64;
        // The factors keep this between 0 and 0.6, so it can be turned into a byte without
        // clamping.
        float a = 0.6f * (1 - engine::mathf::SmoothStep(0, 1, across)) * (1 - up) * (1 - up);
        size_t i = static_cast<size_t>((y * 16 + x) * 4);
        s->rgba[i] = s->rgba[i + 1] = s->rgba[i + 2] = 255;
        s->rgba[i + 3] = static_cast<uint8_t>(std::lround(a * 255));
      }
    return s;
  });
  Add("laser_pad", [] {
    // A disc of radius 0.18 inside a ring from 0.33 to 0.43; the glow also shows faintly in the
    // gap between them.
    return Paint(
        "laser_pad", 128,
        [](Vector2 p) { return std::min(Circle(p, 0.18f), std::fabs(Circle(p, 0.38f)) - 0.05f); },
        0.015f, 0.04f);
  });
  Add("shadow", [] {
    // The fade ends 0.1 outside the box, at 0.5, so the straight sides reach zero at the sprite's
    // border.
    return Paint(
        "shadow", 64,
        [](Vector2 p) {
          return Box(p, {0.4f, 0.4f}, 0.15f);
        },
        0.1f);
  });
}

// Filled once, on first use, even when worlds start in several threads; read-only after.
const AssetTable<engine::Sprite>& BuiltTable() {
  // The comma expression lets a void call initialise a static, and the language makes other
  // threads wait until it is done. FillTable must use Table() and not this function, or the
  // initialiser would enter itself.
  static const bool filled = (FillTable(), true);
  (void)filled;
  return Table();
}

}  // namespace

void RegisterSprites() {
  for (const auto& [path, factory] : BuiltTable()) engine::Resources::RegisterSprite(path, factory);
}

const std::vector<std::string>& SpritePaths() {
  static const std::vector<std::string> paths = PathsOf(BuiltTable());
  return paths;
}

}  // namespace content
