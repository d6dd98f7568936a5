// What the current OpenGL ES driver is and what the renderer asks of it. Plain GL: the desktop
// and the browser builds share it.
#pragma once

#include <string>

namespace app {

// Whether the current OpenGL context draws on the CPU (Mesa's llvmpipe or softpipe,
// SwiftShader): every sample of every pixel is then paid for by the CPU.
bool IsSoftwareRenderer();
bool IsSoftwareRendererName(const std::string& glRenderer);

// The samples to draw with for an anti-aliasing setting: 0 or 1 is off; 2, 4 or 8 as asked,
// within what the driver offers, and at most 2 on a software renderer.
int MultisampleCount(int requested, int driverMax, bool software);

}  // namespace app
