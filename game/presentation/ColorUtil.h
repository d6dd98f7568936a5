// Colour helpers of the presentation: hexadecimal colour strings of the level data and the
// hue, saturation and brightness form the background drifts in.
//
//   engine::Color pink = ColorUtil::HexToColor("#F69FD905");
//   HSBColor c = ColorUtil::ToHSB(pink);  c.h += 0.1f;  pink = ColorUtil::ToRGB(c);
#pragma once

#include <optional>
#include <string>

#include "engine/Math.h"

namespace game {

struct HSBColor {
  float h = 0, s = 0, b = 0, a = 1;  // each in [0, 1]
};

class ColorUtil {
 public:
  // "RRGGBB" or "RRGGBBAA", any "0x" and "#" removed first; alpha is 1 unless the rest has
  // exactly 8 characters. A string that is not hexadecimal reads as none.
  static std::optional<engine::Color> ParseHex(std::string hex);
  // As ParseHex; what does not parse is opaque black.
  static engine::Color HexToColor(const std::string& hex);
  static HSBColor ToHSB(engine::Color c);
  static engine::Color ToRGB(HSBColor c);
};

}  // namespace game
