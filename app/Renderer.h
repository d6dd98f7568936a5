// Draws what the loaded scenes hold: every active mesh and sprite renderer through the main
// camera (opaque first, then the backdrop behind it, then blended back to front, by render
// queue), then the UI (texts and
// images) in screen space. Needs a current OpenGL ES 3 context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Font.h"
#include "engine/Math.h"
#include "engine/Renderers.h"

namespace app {

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and loads the font (missing font: no text). False without GL.
  bool Init(const std::string& fontPath = Font::kDefaultPath);
  bool textAvailable() const { return font_.loaded(); }

  // Renders one frame of `width` x `height` pixels into framebuffer `target` (0: the window).
  void Render(int width, int height, unsigned target = 0);

  // Reads the last frame (RGBA, row 0 at the bottom) from framebuffer `target`.
  std::vector<uint8_t> ReadPixels(int width, int height, unsigned target = 0) const;

  // Drops GPU objects of meshes, sprites and renderers that are gone.
  void Collect();
  int drawCalls() const { return drawCalls_; }
  // Samples per pixel of the last frame (0: not multisampled).
  int samples() const;
  // At most this many samples per pixel, whatever the game's quality asks (a phone's fill
  // rate); 0: as the quality asks.
  void SetMaxSamples(int samples) { maxSamples_ = samples; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  Font font_;
  int drawCalls_ = 0;
  int maxSamples_ = 0;
};

// A framebuffer with a colour and a depth attachment, for offscreen frames.
class OffscreenTarget {
 public:
  ~OffscreenTarget();
  bool Resize(int width, int height);
  unsigned fbo() const { return fbo_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

// Writes RGBA pixels (row 0 at the bottom) as a PNG. False when the file cannot be written.
// Whether a mesh is a closed solid wound outward, so that its back faces never show from
// outside and are not drawn.
bool ClosedOutward(const engine::Mesh& mesh);

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace app
