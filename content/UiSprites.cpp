/*
 * Paints icons and other interface pictures by blending coloured shapes, each given by a signed
 * distance function. FillTable pairs each path with a factory; the factory describes the picture
 * as a list of layers, mostly through Icon or White, and PaintLayers wraps that list in a sprite.
 * PaintPixels does the blending only when the sprite's paint function is called. BuiltTable fills
 * the shared table before registration or the path list reads it.
 */
#include "content/UiSprites.h"

#include <cmath>
#include <memory>
#include <utility>

#include "content/AssetTable.h"
#include "content/Sdf.h"
#include "engine/Resources.h"

namespace content {

namespace {

using namespace sdf;
using engine::Color;

constexpr int kIconPixels = 128;
// About one pixel at this icon size (0.008 * 128 = 1.02), so edges blend over roughly two pixels.
constexpr float kSoft = 0.008f;
const Color kBacking{0.07f, 0.08f, 0.13f, 0.62f};

float Coverage(float d) {
  return 1 - engine::mathf::SmoothStep(0, 1, engine::mathf::InverseLerp(-kSoft, kSoft, d));
}

// Layers painted back to front, each a shape in one colour; straight (not premultiplied)
// alpha, as the renderer blends it.
struct Layer {
  Sdf shape;
  Color color;
};

// Order matters: a later layer covers the earlier ones wherever its coverage and alpha are high.
std::vector<uint8_t> PaintPixels(const std::vector<Layer>& layers) {
  std::vector<uint8_t> rgba(static_cast<size_t>(kIconPixels * kIconPixels * 4));
  for (int y = 0; y < kIconPixels; ++y)
    for (int x = 0; x < kIconPixels; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / kIconPixels - 0.5f,
                      (static_cast<float>(y) + 0.5f) / kIconPixels - 0.5f};
      float r = 0, g = 0, b = 0, a = 0;
      for (const Layer& layer : layers) {
        const float la = Coverage(layer.shape(p)) * layer.color.a;
        // Half-covered white (la 0.5) over the backing (a 0.62) gives 0.5 + 0.62 * 0.5 = 0.81. Red
        // is then (0.5 + 0.07 * 0.62 * 0.5) / 0.81 = 0.64; the division takes the alpha back out
        // of the colour.
        const float out = la + a * (1 - la);
        // Nothing is painted here yet, and the divisions below would be by zero.
        if (out <= 0) continue;
        r = (layer.color.r * la + r * a * (1 - la)) / out;
        g = (layer.color.g * la + g * a * (1 - la)) / out;
        b = (layer.color.b * la + b * a * (1 - la)) / out;
        a = out;
      }
      const size_t i = static_cast<size_t>((y * kIconPixels + x) * 4);
      // Clamping comes first because a value outside 0 to 255 would wrap in the cast.
      auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(engine::mathf::Clamp01(v) * 255));
      };
      rgba[i] = byte(r);
      rgba[i + 1] = byte(g);
      rgba[i + 2] = byte(b);
      rgba[i + 3] = byte(a);
    }
  return rgba;
}

std::unique_ptr<engine::Sprite> PaintLayers(const std::string& name, std::vector<Layer> layers) {
  auto s = std::make_unique<engine::Sprite>();
  s->name = name;
  s->width = s->height = kIconPixels;
  s->pixelsPerUnit = kIconPixels;
  // The function owns the layers, so it can run after this call has returned and gives the same
  // pixels each time.
  s->paint = [layers = std::move(layers)] { return PaintPixels(layers); };
  return s;
}

// A button's icon: the symbol in white on the dark round backing.
std::unique_ptr<engine::Sprite> Icon(const std::string& name, Sdf symbol) {
  // The symbol comes second to lie on top, and has to stay within radius 0.47 to keep the backing
  // behind it.
  return PaintLayers(name, {{[](Vector2 p) { return Circle(p, 0.47f); }, kBacking},
                            {std::move(symbol), Color::white()}});
}

std::unique_ptr<engine::Sprite> White(const std::string& name, Sdf shape) {
  return PaintLayers(name, {{std::move(shape), Color::white()}});
}

// The smallest distance is negative as soon as one shape contains the point. The list must not be
// empty, since std::min has no result for that.
float Union(std::initializer_list<float> ds) {
  return std::min(ds);
}

float Speaker(Vector2 p) {
  // The box ends at x = -0.095 and the cone starts at -0.11, so they overlap and no seam shows.
  return Union(
      {Box(p - Vector2{-0.14f, 0}, {0.045f, 0.065f}, 0.015f),
       ConvexPolygon(p, {{-0.11f, -0.065f}, {0.02f, -0.17f}, {0.02f, 0.17f}, {-0.11f, 0.065f}})});
}

float Note(Vector2 p) {
  const Vector2 h1{-0.1f, -0.13f}, h2{0.12f, -0.09f};
  // Each stem starts 0.05 right of its head's centre, inside the 0.065 radius, and rises straight
  // to one end of the beam, so the parts join without gaps.
  return Union({Circle(p - h1, 0.065f), Circle(p - h2, 0.065f),
                Capsule(p, h1 + Vector2{0.05f, 0}, {-0.05f, 0.16f}, 0.022f),
                Capsule(p, h2 + Vector2{0.05f, 0}, {0.17f, 0.2f}, 0.022f),
                Capsule(p, {-0.05f, 0.16f}, {0.17f, 0.2f}, 0.04f)});
}

float Slash(Vector2 p) {
  return Capsule(p, {-0.22f, -0.22f}, {0.22f, 0.22f}, 0.03f);
}

using Factory = AssetFactory<engine::Sprite>;

AssetTable<engine::Sprite>& Table() {
  static AssetTable<engine::Sprite> table;
  return table;
}

// The path is stored as given; no folder is put in front.
void Add(const std::string& path, Factory f) {
  Table().emplace_back(path, std::move(f));
}

void FillTable() {
  using namespace ui_sprite;
  Add(kMenu, [] {
    return Icon("menu", [](Vector2 p) {
      return Union({Capsule(p, {-0.17f, 0.12f}, {0.17f, 0.12f}, 0.032f),
                    Capsule(p, {-0.17f, 0}, {0.17f, 0}, 0.032f),
                    Capsule(p, {-0.17f, -0.12f}, {0.17f, -0.12f}, 0.032f)});
    });
  });
  Add(kRestart, [] {
    return Icon("restart", [](Vector2 p) {
      // Arc takes end angles past 360, as it first moves the point's angle into the turn that
      // begins at 100. A point at 10 degrees counts as 370 and is on the arc; one at 60 counts as
      // 420 and falls in the gap. The head sits at the 100 degree end and points left.
      return Union({Arc(p, 0.18f, 0.034f, 100, 400),
                    ConvexPolygon(p, {{0.06f, 0.26f}, {-0.06f, 0.18f}, {0.06f, 0.1f}})});
    });
  });
  Add(kUndo, [] {
    // The arc ends at (-0.12, -0.04), inside the head, whose tip points down.
    return Icon("undo", [](Vector2 p) {
      // An arrow that turns back to the left.
      return Union({Arc(p - Vector2{0.03f, -0.04f}, 0.15f, 0.034f, -60, 180),
                    ConvexPolygon(p, {{-0.24f, -0.01f}, {-0.13f, -0.15f}, {-0.02f, -0.01f}})});
    });
  });
  Add(kHint, [] {
    // The upper box reaches into the globe (its top is at -0.06, the globe's bottom at -0.075),
    // while the lower strip stays 0.022 clear of it.
    return Icon("hint", [](Vector2 p) {
      // A light bulb.
      return Union({Circle(p - Vector2{0, 0.06f}, 0.135f),
                    Box(p - Vector2{0, -0.11f}, {0.06f, 0.05f}, 0.012f),
                    Box(p - Vector2{0, -0.2f}, {0.045f, 0.018f}, 0.012f)});
    });
  });
  Add(kSoundOn, [] {
    return Icon("sound_on", [](Vector2 p) {
      // Both waves are centred on the cone's wide end, x = 0.02, and open 45 degrees up and down
      // from the right.
      return Union({Speaker(p), Arc(p - Vector2{0.02f, 0}, 0.11f, 0.024f, -45, 45),
                    Arc(p - Vector2{0.02f, 0}, 0.2f, 0.024f, -45, 45)});
    });
  });
  Add(kSoundOff, [] {
    return Icon("sound_off", [](Vector2 p) {
      return Union({Speaker(p), Capsule(p, {0.09f, -0.08f}, {0.23f, 0.08f}, 0.026f),
                    Capsule(p, {0.09f, 0.08f}, {0.23f, -0.08f}, 0.026f)});
    });
  });
  Add(kMusicOn, [] { return Icon("music_on", Note); });
  Add(kMusicOff, [] {
    return Icon("music_off", [](Vector2 p) { return Union({Note(p), Slash(p)}); });
  });
  Add(kQualityHigh, [] {
    return Icon("quality_high", [](Vector2 p) {
      // A sparkle: a large and a small four-pointed star.
      auto star = [](Vector2 q, float r) {
        // Two crossed diamonds, each 0.28 times as wide as it is long. Their corners run
        // counter-clockwise, as ConvexPolygon needs.
        return Union({ConvexPolygon(q, {{0, -r}, {r * 0.28f, 0}, {0, r}, {-r * 0.28f, 0}}),
                      ConvexPolygon(q, {{-r, 0}, {0, -r * 0.28f}, {r, 0}, {0, r * 0.28f}})});
      };
      return Union(
          {star(p - Vector2{-0.04f, -0.03f}, 0.22f), star(p - Vector2{0.16f, 0.16f}, 0.09f)});
    });
  });
  Add(kBatterySaver, [] {
    return Icon("battery_saver", [](Vector2 p) {
      // The case is a band of 0.022 either side of the box's outline, so it reaches x = 0.192 and
      // overlaps the terminal, which starts at 0.185. The short bar inside fills only the left
      // end.
      return Union({std::fabs(Box(p - Vector2{-0.02f, 0}, {0.19f, 0.11f}, 0.03f)) - 0.022f,
                    Box(p - Vector2{0.21f, 0}, {0.025f, 0.05f}, 0.01f),
                    Box(p - Vector2{-0.12f, 0}, {0.045f, 0.06f}, 0.01f)});
    });
  });
  Add(kExit, [] {
    return Icon("exit", [](Vector2 p) {
      // 415 is 55 degrees in the next turn, so the gap runs from 55 to 125, centred on the top,
      // where the upright bar passes through.
      return Union({Arc(p, 0.18f, 0.034f, 125, 415), Capsule(p, {0, 0.02f}, {0, 0.23f}, 0.034f)});
    });
  });
  Add(kNext, [] {
    return Icon("next", [](Vector2 p) {
      return Union({Capsule(p, {-0.06f, 0.16f}, {0.08f, 0}, 0.036f),
                    Capsule(p, {0.08f, 0}, {-0.06f, -0.16f}, 0.036f)});
    });
  });
  Add(kPrevious, [] {
    return Icon("previous", [](Vector2 p) {
      // The strokes of the next icon with x negated; change the two together to keep them a pair.
      return Union({Capsule(p, {0.06f, 0.16f}, {-0.08f, 0}, 0.036f),
                    Capsule(p, {-0.08f, 0}, {0.06f, -0.16f}, 0.036f)});
    });
  });
  Add(kLock, [] {
    return White("lock", [](Vector2 p) {
      // The arc's round ends reach down to y = 0.025 and the body's top is at 0.07, so the shackle
      // sinks into the body.
      return Union({Arc(p - Vector2{0, 0.08f}, 0.17f, 0.055f, 0, 180),
                    Box(p - Vector2{0, -0.13f}, {0.27f, 0.2f}, 0.05f)});
    });
  });
  Add(kCheck, [] {
    return White("check", [](Vector2 p) {
      return Union({Capsule(p, {-0.26f, 0.02f}, {-0.08f, -0.18f}, 0.075f),
                    Capsule(p, {-0.08f, -0.18f}, {0.27f, 0.22f}, 0.075f)});
    });
  });
  Add(kLevelTile, [] {
    return White("level_tile", [](Vector2 p) { return Box(p, {0.47f, 0.47f}, 0.12f); });
  });
  Add(kLevelFrame, [] {
    return White("level_frame", [](Vector2 p) {
      // The band lies 0.445 to 0.495 from the centre along the sides, over the rim of the level
      // tile, which has the same half size of 0.47.
      return std::fabs(Box(p, {0.47f, 0.47f}, 0.14f)) - 0.025f;
    });
  });
  // Chevrons at the level list's cut edges: there are more levels that way.
  Add(kMoreAbove, [] {
    return White("more_above", [](Vector2 p) {
      return Union({Capsule(p, {-0.3f, -0.1f}, {0, 0.12f}, 0.05f),
                    Capsule(p, {0, 0.12f}, {0.3f, -0.1f}, 0.05f)});
    });
  });
  Add(kMoreBelow, [] {
    return White("more_below", [](Vector2 p) {
      return Union({Capsule(p, {-0.3f, 0.1f}, {0, -0.12f}, 0.05f),
                    Capsule(p, {0, -0.12f}, {0.3f, 0.1f}, 0.05f)});
    });
  });
  Add(kLogo, [] {
    // A square tile with one corner folded over.
    return PaintLayers(
        "logo",
        {{[](Vector2 p) {
            // The larger of one distance and the negated other cuts the triangle out of the
            // square. At (0.3, 0.3) the square gives -0.06 and the triangle -0.1, so the result is
            // 0.1, outside. The triangle reaches 0.4, past the square's 0.36, so no sliver stays
            // at the corner.
            return std::max(Box(p, {0.36f, 0.36f}, 0.06f),
                            -ConvexPolygon(p, {{0.04f, 0.4f}, {0.4f, 0.04f}, {0.4f, 0.4f}}));
          },
          Color(0.25f, 0.72f, 0.69f, 1)},
         {[](Vector2 p) {
            // Taking 0.01 off the distance grows the flap by that much on each side. Its long edge
            // runs along x + y = 0.4, just inside the cut at 0.44.
            return ConvexPolygon(p, {{0.04f, 0.36f}, {0.06f, 0.06f}, {0.36f, 0.04f}}) - 0.01f;
          },
          Color(0.95f, 0.76f, 0.31f, 1)}});
  });
  Add(kEmblem, [] {
    // A cube of three tiles: the faces a roll carries a tile across.
    const Vector2 top{0, 0.42f}, left{-0.36f, 0.21f}, right{0.36f, 0.21f}, centre{0, 0},
        bottom{0, -0.42f}, lowLeft{-0.36f, -0.21f}, lowRight{0.36f, -0.21f};
    auto face = [](Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
      // Adding 0.018 shrinks each face, which leaves a gap of 0.036 between neighbours. The
      // corners are copied because the face is painted after these locals are gone, and they must
      // run counter-clockwise: the other way round the normals point inwards and the face
      // disappears.
      return [a, b, c, d](Vector2 p) { return ConvexPolygon(p, {a, b, c, d}) + 0.018f; };
    };
    return PaintLayers("emblem",
                       {{face(top, left, centre, right), Color(0.95f, 0.76f, 0.31f, 1)},
                        {face(left, lowLeft, bottom, centre), Color(0.25f, 0.72f, 0.69f, 1)},
                        {face(centre, bottom, lowRight, right), Color(0.88f, 0.9f, 0.97f, 1)}});
  });
}

// Filled once, on first use, even when worlds start in several threads; read-only after.
const AssetTable<engine::Sprite>& BuiltTable() {
  // FillTable adds through Table(); a call to this function from there would enter the initialiser
  // again.
  static const bool filled = (FillTable(), true);
  (void)filled;
  return Table();
}

}  // namespace

void RegisterUiSprites() {
  // Only the factories are passed on here; no sprite is made or painted in this loop.
  for (const auto& [path, factory] : BuiltTable()) engine::Resources::RegisterSprite(path, factory);
}

const std::vector<std::string>& UiSpritePaths() {
  // A static list lets callers keep the returned reference for as long as the program runs.
  static const std::vector<std::string> paths = PathsOf(BuiltTable());
  return paths;
}

}  // namespace content
