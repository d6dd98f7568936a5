/*
 * Draws numbers from one 64-bit state held in the current World. The callers of Next() only
 * reshape its upper 32 bits, so a draw moves the state one step, and an added or dropped draw
 * shifts the results after it. Seed() restarts the sequence.
 */
#include "engine/Random.h"

#include "engine/World.h"

namespace engine {

namespace {
// xorshift64* seeded through splitmix64: small, fast and the same on every platform.
struct Generator {
  uint64_t seed = 1;
  uint64_t state = 0;
};

Generator& G() {
  return World::Current().Module<Generator>(internal::ModuleId::RANDOM);
}

uint64_t SplitMix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

uint64_t Next() {
  Generator& rng = G();
  // Zero would stay zero under the xorshift steps, so it marks a generator not seeded yet.
  if (rng.state == 0) rng.state = SplitMix(rng.seed) | 1;
  uint64_t x = rng.state;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  rng.state = x;
  return x * 0x2545F4914F6CDD1Dull;
}
}  // namespace

void Random::Seed(uint64_t seed) {
  Generator& rng = G();
  rng.seed = seed;
  rng.state = SplitMix(seed) | 1;  // never zero
}

uint64_t Random::seed() {
  return G().seed;
}

uint32_t Random::NextU32() {
  return static_cast<uint32_t>(Next() >> 32);
}

float Random::value() {
  // A float holds 24 bits exactly, so the largest result is 16777215/16777216, below 1.
  return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range uses no draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Scales without division: span 6 and a draw of 0x80000000 give r = 3.
  uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r));
}

}  // namespace engine
