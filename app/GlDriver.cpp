/*
 * Recognises CPU renderers by lower-casing the driver's name and searching it for known fragments,
 * and turns an anti-aliasing setting into a sample count.
 */
#include "app/GlDriver.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>

namespace app {

bool IsSoftwareRendererName(const std::string& glRenderer) {
  std::string name = glRenderer;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "swrast", "software"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

bool IsSoftwareRenderer() {
  // Null when no context is current, which then counts as not software.
  const GLubyte* name = glGetString(GL_RENDERER);
  return name && IsSoftwareRendererName(reinterpret_cast<const char*>(name));
}

int MultisampleCount(int requested, int driverMax, bool software) {
  if (requested <= 1) return 0;
  // Rounds down to 8, 4 or 2, then applies the caps: 6 becomes 4, or 2 in software, and a driver
  // maximum of 1 gives 0.
  int samples = requested >= 8 ? 8 : requested >= 4 ? 4 : 2;
  if (software) samples = std::min(samples, 2);
  samples = std::min(samples, driverMax);
  return samples > 1 ? samples : 0;
}

}  // namespace app
