// Mipmap levels averaged on the CPU: sizes down to 1x1 and no pixel of an odd edge lost.
#include <gtest/gtest.h>

#include <vector>

#include "app/Mipmaps.h"

namespace {

TEST(MipmapsTest, HalfSizeAveragesEveryPixelOnce) {
  struct Case {
    int w, h, channels;
    std::vector<uint8_t> pixels;
    int halfW, halfH;
    std::vector<uint8_t> half;
  };
  const Case cases[] = {
      // 2x2 blocks, rounded to nearest.
      {2, 2, 1, {0, 1, 2, 2}, 1, 1, {1}},
      {4, 2, 1, {10, 20, 100, 100, 30, 40, 200, 201}, 2, 1, {25, 150}},
      // An odd width: the last block takes the third column.
      {3, 2, 1, {0, 0, 90, 0, 0, 90}, 1, 1, {30}},
      {5, 1, 1, {0, 0, 30, 60, 90}, 2, 1, {0, 60}},
      // One row or one column halves the long side only.
      {1, 4, 1, {0, 8, 16, 24}, 1, 2, {4, 20}},
      {1, 1, 1, {77}, 1, 1, {77}},
      // Channels stay apart.
      {2, 1, 2, {0, 255, 100, 255}, 1, 1, {50, 255}},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(app::HalfSize(c.pixels.data(), c.w, c.h, c.channels, w, h), c.half)
        << c.w << "x" << c.h;
    EXPECT_EQ(w, c.halfW);
    EXPECT_EQ(h, c.halfH);
  }
}

}  // namespace
