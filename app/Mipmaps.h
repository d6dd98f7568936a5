// Mipmap levels made on the CPU: a software renderer's own mipmap generation compiles and runs
// a blit program per level, which costs more at start-up than averaging the pixels here.
//
//   app::UploadMipmapped(GL_R8, GL_RED, 1, width, height, pixels);  // texture bound
#pragma once

#include <cstdint>
#include <vector>

namespace app {

// The next level of a `width` x `height` image of `channels` bytes a pixel: half the size
// (rounded down, at least 1), each pixel the rounded mean of the 2x2 (or 2x1, 1x2, 3-wide at
// an odd edge) block above it.
std::vector<uint8_t> HalfSize(const uint8_t* pixels, int width, int height, int channels,
                              int& halfWidth, int& halfHeight);

// Uploads `pixels` and every smaller level to the bound GL_TEXTURE_2D.
void UploadMipmapped(unsigned internalFormat, unsigned format, int channels, int width, int height,
                     const uint8_t* pixels);

}  // namespace app
