// How many pixels the game draws in a page: the canvas's size in CSS pixels times the
// device-pixel ratio, with the ratio capped (a phone's 3x costs more than twice the pixels of
// 2x for little a player sees), and how many samples a phone's fill rate allows.
//
//   const app::CanvasPixels px = app::CanvasPixelsFor(cssW, cssH, devicePixelRatio);
//   renderer.SetMaxSamples(app::MaxSamplesFor(phone));
#pragma once

namespace app {

constexpr double kMaxPixelRatio = 2;
constexpr double kMinPixelRatio = 0.5;  // a page zoomed far out still draws a readable picture
constexpr int kPhoneMaxSamples = 2;

struct CanvasPixels {
  int width = 1, height = 1;  // never below one pixel
  double ratio = 1;           // drawable pixels per CSS pixel
  float dpi = 96;             // of the drawable: CSS pixels are 1/96 inch
};

CanvasPixels CanvasPixelsFor(double cssWidth, double cssHeight, double devicePixelRatio);

// The most samples per pixel the game may draw with, whatever its quality asks; 0: no cap.
// `phone`: a touch screen is the page's main pointer.
int MaxSamplesFor(bool phone);

}  // namespace app
