/*
 * Averages an image down to half size and repeats that to fill a texture's mipmap chain. Each
 * level is made from the one before it, not from the full image, and the chain ends at 1x1.
 */
#include "app/Mipmaps.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace app {

std::vector<uint8_t> HalfSize(const uint8_t* pixels, int width, int height, int channels,
                              int& halfWidth, int& halfHeight) {
  halfWidth = std::max(1, width / 2);
  halfHeight = std::max(1, height / 2);
  std::vector<uint8_t> out(static_cast<size_t>(halfWidth) * halfHeight * channels);
  // An odd size's last block takes the leftover row or column too, so no pixel is dropped.
  auto span = [](int i, int half, int full, int& from, int& to) {
    // For a width of 5 the half is 2, and the blocks cover columns 0-1 and 2-4. For a width of 1
    // the single block is column 0.
    from = std::min(i * 2, full - 1);
    to = i == half - 1 ? full : std::min(full, from + 2);
  };
  for (int y = 0; y < halfHeight; ++y) {
    int y0, y1;
    span(y, halfHeight, height, y0, y1);
    for (int x = 0; x < halfWidth; ++x) {
      int x0, x1;
      span(x, halfWidth, width, x0, x1);
      const int count = (y1 - y0) * (x1 - x0);
      for (int c = 0; c < channels; ++c) {
        int sum = 0;
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx)
            sum += pixels[(static_cast<size_t>(sy) * width + sx) * channels + c];
        // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3.
        out[(static_cast<size_t>(y) * halfWidth + x) * channels + c] =
            static_cast<uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return out;
}

void UploadMipmapped(unsigned internalFormat, unsigned format, int channels, int width, int height,
                     const uint8_t* pixels) {
  // Rows are tightly packed; GL's default alignment of 4 would misread one-channel rows whose
  // width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format,
               GL_UNSIGNED_BYTE, pixels);
  std::vector<uint8_t> level;
  const uint8_t* above = pixels;
  for (int lod = 1; width > 1 || height > 1; ++lod) {
    int w = 0, h = 0;
    // above may point into level here. HalfSize fills a separate vector before the assignment
    // replaces level, so its source stays valid while it is read.
    level = HalfSize(above, width, height, channels, w, h);
    glTexImage2D(GL_TEXTURE_2D, lod, static_cast<GLint>(internalFormat), w, h, 0, format,
                 GL_UNSIGNED_BYTE, level.data());
    width = w;
    height = h;
    above = level.data();
  }
}

}  // namespace app
