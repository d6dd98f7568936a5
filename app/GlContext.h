// An OpenGL ES 3 context without a window, for screenshots, tests and benchmarks: EGL on a
// surfaceless display (Mesa), else the default display with a tiny pbuffer.
#pragma once

#include <string>

namespace app {

class OffscreenContext {
 public:
  OffscreenContext() = default;
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // False (with the reason in error()) when no context can be made.
  bool Create();
  bool MakeCurrent();
  void Destroy();
  bool valid() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
  std::string error_;
};

// Whether the current OpenGL context draws on the CPU (Mesa's llvmpipe or softpipe,
// SwiftShader): every sample of every pixel is then paid for by the CPU.
bool IsSoftwareRenderer();
bool IsSoftwareRendererName(const std::string& glRenderer);

// The samples to draw with for an anti-aliasing setting: 0 or 1 is off; 2, 4 or 8 as asked,
// within what the driver offers, and at most 2 on a software renderer.
int MultisampleCount(int requested, int driverMax, bool software);

}  // namespace app
