/*
 * Settles the pixel ratio first, since width, height and dpi all follow from it.
 */
#include "app/web/WebCanvas.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

int Pixels(double css, double ratio) {
  // NaN would pass through the clamp and make the int cast undefined, so it becomes 1; 300.4 at
  // ratio 1.5 gives 451.
  const double px = std::isfinite(css) ? std::round(css * ratio) : 1;
  return static_cast<int>(std::clamp(px, 1.0, 16384.0));
}

}  // namespace

CanvasPixels CanvasPixelsFor(double cssWidth, double cssHeight, double devicePixelRatio) {
  CanvasPixels p;
  p.ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0
                ? std::clamp(devicePixelRatio, kMinPixelRatio, kMaxPixelRatio)
                : 1.0;
  p.width = Pixels(cssWidth, p.ratio);
  p.height = Pixels(cssHeight, p.ratio);
  p.dpi = static_cast<float>(96 * p.ratio);
  return p;
}

int MaxSamplesFor(bool phone) {
  return phone ? kPhoneMaxSamples : 0;
}

}  // namespace app
