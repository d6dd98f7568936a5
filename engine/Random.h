// The one seedable random source: every random number of the game comes from here, so a
// level, a seed and an input sequence always play out the same way.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t seed();
  static float value();  // [0, 1)
  static float Range(float minInclusive, float maxInclusive);
  static int Range(int minInclusive, int maxExclusive);  // max <= min gives min
  static uint32_t NextU32();
};

}  // namespace engine
