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

}  // namespace app
