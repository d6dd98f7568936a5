// Text layout with stb_truetype: a font baked once into an alpha atlas; lines of UTF-8 laid
// out as textured quads in pixels (origin bottom left).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Renderers.h"

namespace app {

struct GlyphQuad {
  float x0, y0, x1, y1;  // pixels, y up
  float u0, v0, u1, v1;  // atlas coordinates
};

class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // False when the file is missing or not a font; the game then shows no text.
  bool Load(const std::string& path = kDefaultPath);
  bool loaded() const { return loaded_; }
  // The baked glyphs, one byte a pixel, rows of atlasWidth(); as tall as they need (a power of
  // two). Empty once released.
  int atlasWidth() const { return kAtlas; }
  int atlasHeight() const { return atlasHeight_; }
  const std::vector<uint8_t>& atlas() const { return atlas_; }
  // Once the atlas is on the GPU the layout needs only the glyphs' places.
  void ReleaseAtlas() { std::vector<uint8_t>().swap(atlas_); }

  // Quads for `text` at `pixelSize`, placed in the rectangle as the alignment says and
  // centred vertically; lines split at '\n'.
  std::vector<GlyphQuad> Layout(const std::string& text, float pixelSize, float rectX, float rectY,
                                float rectW, float rectH, engine::TextAlign align) const;
  float LineWidth(const std::string& line, float pixelSize) const;

 private:
  static constexpr int kAtlas = 1024;
  static constexpr float kBakePixels = 64;
  static constexpr int kFirst = 32, kCount = 224;  // Latin-1
  std::vector<uint8_t> atlas_;
  int atlasHeight_ = kAtlas;
  bool loaded_ = false;
  std::vector<uint8_t> chars_;                    // stbtt_bakedchar records
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // at the bake size
};

}  // namespace app
