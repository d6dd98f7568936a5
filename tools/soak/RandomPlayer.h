// Makes random actions for the board as it is now, from one seed: drags and clicks of the
// solutions file, and gestures a player's fingers make (taps, long presses, one-frame flicks,
// drags of any length and speed that stop, turn back or wobble about the drag threshold, on a
// tile's centre, near its edge, between tiles or anywhere on the screen).
//
//   soak::RandomPlayer player(7);
//   soak::SoakAction a = player.Next(episode.play());
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "session/PlayHarness.h"
#include "tools/soak/SoakScript.h"

namespace soak {

class RandomPlayer {
 public:
  explicit RandomPlayer(uint64_t seed) : rng_(seed) {}

  SoakAction Next(const session::PlayHarness& play);

  // Whole numbers in [0, n), uniform floats in [low, high), true with probability p: the same
  // on every platform for one seed.
  int Below(int n);
  float Between(float low, float high);
  bool Chance(float p) { return Between(0, 1) < p; }
  uint64_t Raw() { return rng_(); }
  // One element of a list that is not empty.
  template <class T>
  const T& Pick(const std::vector<T>& from) {
    return from[static_cast<size_t>(Below(static_cast<int>(from.size())))];
  }

 private:
  SoakAction SolutionDrag(const session::PlayHarness& play);
  SoakAction SolutionClick(const session::PlayHarness& play);
  SoakAction Gesture(const session::PlayHarness& play);

  std::mt19937_64 rng_;
};

}  // namespace soak
