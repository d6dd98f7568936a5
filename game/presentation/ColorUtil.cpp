/*
 * Turns hexadecimal colour strings into float colours and converts between RGB and HSB. Parsing
 * strips the prefixes, then reads the digits in pairs, and one bad pair among those it reads fails
 * the whole string. Hue is a fraction of a full turn.
 */
#include "game/presentation/ColorUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game {

namespace {

// The search starts again from the front after an erase, so a match formed by the erase goes too:
// "00xx" becomes "0x", then "". `what` must not be empty, or the loop would not end.
void EraseAll(std::string& s, const std::string& what) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what))
    s.erase(at, what.size());
}

// Two digits become a fraction of 255: "F6" is 15 * 16 + 6 = 246, which gives about 0.965.
std::optional<float> Byte(const std::string& s, size_t at) {
  if (at + 2 > s.size()) return std::nullopt;
  int v = 0;
  for (size_t i = at; i < at + 2; ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    if (c >= '0' && c <= '9')
      v = v * 16 + (c - '0');
    else if (c >= 'a' && c <= 'f')
      v = v * 16 + (c - 'a' + 10);
    else
      return std::nullopt;
  }
  return static_cast<float>(v) / 255.0f;
}

}  // namespace

std::optional<engine::Color> ColorUtil::ParseHex(std::string hex) {
  EraseAll(hex, "0x");
  EraseAll(hex, "#");
  std::optional<float> r = Byte(hex, 0), g = Byte(hex, 2), b = Byte(hex, 4);
  if (!r || !g || !b) return std::nullopt;
  float a = 1;
  if (hex.size() == 8) {
    std::optional<float> alpha = Byte(hex, 6);
    if (!alpha) return std::nullopt;
    a = *alpha;
  }
  return engine::Color(*r, *g, *b, a);
}

engine::Color ColorUtil::HexToColor(const std::string& hex) {
  return ParseHex(hex).value_or(engine::Color(0, 0, 0, 1));
}

HSBColor ColorUtil::ToHSB(engine::Color c) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  const float d = mx - mn;
  HSBColor out;
  out.b = mx;
  out.s = mx > 0 ? d / mx : 0;
  out.a = c.a;
  // A grey has no hue; leaving here keeps h at 0 and avoids dividing by zero below.
  if (d <= 0) return out;
  float h;
  // Adding 6 keeps the hue from going negative: (1, 0, 0.5) gives -0.5 + 6 = 5.5, so h is about
  // 0.917.
  if (mx == c.r)
    h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
  else if (mx == c.g)
    h = (c.b - c.r) / d + 2;
  else
    h = (c.r - c.g) / d + 4;
  out.h = h / 6;
  return out;
}

engine::Color ColorUtil::ToRGB(HSBColor c) {
  // Dropping the whole turns wraps the hue: 1.25 and -0.75 both become 0.25, which is 1.5 here,
  // sector 1.
  const float h = (c.h - std::floor(c.h)) * 6;
  const int sector = static_cast<int>(h) % 6;
  const float f = h - std::floor(h);
  const float p = c.b * (1 - c.s), q = c.b * (1 - c.s * f), t = c.b * (1 - c.s * (1 - f));
  switch (sector) {
    case 0:
      return {c.b, t, p, c.a};
    case 1:
      return {q, c.b, p, c.a};
    case 2:
      return {p, c.b, t, c.a};
    case 3:
      return {p, q, c.b, c.a};
    case 4:
      return {t, p, c.b, c.a};
    default:
      return {c.b, p, q, c.a};
  }
}

}  // namespace game
