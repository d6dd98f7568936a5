/*
 * Bakes a TrueType file into a one-byte-per-pixel glyph atlas and turns strings into quads that
 * sample it. Load has to succeed first; until then Layout returns no quads and LineWidth returns
 * 0. Layout splits the text into lines, measures each through LineWidth, then walks a pen along
 * it. Both decode with the same helper and fall back to the same '?', so the measured width
 * matches the pen's travel. Metrics are kept at the bake size and scaled on use, so one atlas
 * serves text of different sizes.
 */
#include "app/Font.h"

#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace app {

namespace {

// Decodes UTF-8; characters outside the atlas become '?'.
std::vector<int> Codepoints(const std::string& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    // Plain char may be signed; without the cast the shifts below would miss the lead bytes.
    unsigned char c = static_cast<unsigned char>(s[i]);
    // These defaults also cover a stray continuation byte or a two-byte lead at the end of the
    // string: one '?' and one byte forward, so the loop ends on malformed input.
    int cp = '?', len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < s.size()) {
      // Five bits from the lead and six from the next byte: C3 A9 gives (3 << 6) | 0x29 = 233, the
      // letter é.
      cp = ((c & 0x1f) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3f);
      len = 2;
    } else if ((c >> 4) == 14) {
      // Three- and four-byte characters lie beyond Latin-1, so the whole sequence is skipped for a
      // single '?'.
      len = 3;
    } else if ((c >> 3) == 30) {
      len = 4;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  // Starts with one line, so empty text still counts as one and "a\n" as two; Layout's block
  // height depends on that count.
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

}  // namespace

bool Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // The font info points into ttf rather than copying it, so the buffer has to live until the bake
  // below is done.
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
    return false;
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(gap) * scale;
  std::vector<uint8_t> atlas(static_cast<size_t>(kAtlas * kAtlas));
  // Held as raw bytes so that the header needs no stb_truetype types; the readers cast it back.
  chars_.assign(sizeof(stbtt_bakedchar) * kCount, 0);
  // Returns the first unused row, a negative number when only some glyphs fitted, or 0 when none
  // did.
  int rows = stbtt_BakeFontBitmap(ttf.data(), 0, kBakePixels, atlas.data(), kAtlas, kAtlas, kFirst,
                                  kCount, reinterpret_cast<stbtt_bakedchar*>(chars_.data()));
  if (rows == 0) return false;
  // The rows below the last glyph's stay out of memory (negative: not every glyph fitted, the
  // whole atlas is used).
  atlasHeight_ = rows < 0 ? kAtlas : 1;
  while (atlasHeight_ < rows && atlasHeight_ < kAtlas) atlasHeight_ *= 2;
  // With 300 rows used, the height doubles from 1 up to 512. Rows are stored top first, so cutting
  // the tail leaves the glyph positions valid.
  atlas.resize(static_cast<size_t>(kAtlas) * static_cast<size_t>(atlasHeight_));
  atlas.shrink_to_fit();
  atlas_ = std::move(atlas);
  loaded_ = true;
  return true;
}

float Font::LineWidth(const std::string& line, float pixelSize) const {
  if (!loaded()) return 0;
  auto* chars = reinterpret_cast<const stbtt_bakedchar*>(chars_.data());
  float w = 0;
  for (int cp : Codepoints(line)) {
    // chars_ holds codes 32 to 255 only; a tab or a decoded code above 255 would index outside it.
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    w += chars[cp - kFirst].xadvance;
  }
  // Advances are in bake pixels: a sum of 640 at size 24 becomes 640 * 24 / 64 = 240.
  return w * pixelSize / kBakePixels;
}

std::vector<GlyphQuad> Font::Layout(const std::string& text, float pixelSize, float rectX,
                                    float rectY, float rectW, float rectH,
                                    engine::TextAlign align) const {
  std::vector<GlyphQuad> quads;
  if (!loaded() || pixelSize <= 0) return quads;
  auto* chars = reinterpret_cast<const stbtt_bakedchar*>(chars_.data());
  const float s = pixelSize / kBakePixels;
  // descent_ is negative below the baseline, so subtracting it adds to the height.
  const float lineHeight = (ascent_ - descent_ + lineGap_) * s;
  std::vector<std::string> lines = Lines(text);
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Baseline of the first line, from the top of the centred block.
  float top = rectY + rectH * 0.5f + blockHeight * 0.5f;
  for (size_t li = 0; li < lines.size(); ++li) {
    float baseline = top - static_cast<float>(li) * lineHeight - ascent_ * s;
    float width = LineWidth(lines[li], pixelSize);
    float x = rectX;
    // Nothing wraps or clips: a line wider than the rectangle sticks out equally on both sides
    // here, and to the left when right-aligned.
    if (align == engine::TextAlign::CENTER) x = rectX + (rectW - width) * 0.5f;
    if (align == engine::TextAlign::RIGHT) x = rectX + rectW - width;
    for (int cp : Codepoints(lines[li])) {
      if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
      const stbtt_bakedchar& c = chars[cp - kFirst];
      GlyphQuad q;
      q.x0 = x + c.xoff * s;
      q.x1 = q.x0 + static_cast<float>(c.x1 - c.x0) * s;
      // stb measures yoff downwards from the baseline, hence the subtraction. At scale 1 with
      // baseline 100, yoff -40 and height 42, the quad runs from 98 to 140.
      q.y0 = baseline - (c.yoff + static_cast<float>(c.y1 - c.y0)) * s;  // bottom
      q.y1 = baseline - c.yoff * s;                                      // top
      q.u0 = static_cast<float>(c.x0) / kAtlas;
      q.u1 = static_cast<float>(c.x1) / kAtlas;
      // V divides by the trimmed height, not by kAtlas, because the texture has only the rows Load
      // kept.
      const float h = static_cast<float>(atlasHeight_);
      q.v0 = static_cast<float>(c.y1) / h;  // bottom of the glyph in the atlas
      q.v1 = static_cast<float>(c.y0) / h;
      // A space has no pixels and gets no quad, but the pen still moves on by its advance.
      if (c.x1 > c.x0) quads.push_back(q);
      x += c.xadvance * s;
    }
  }
  return quads;
}

}  // namespace app
