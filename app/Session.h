// Starting the game's world: the engine, the content and the first level.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct StartResult {
  bool ok = false;
  std::string level;    // the level opened
  std::string message;  // why it failed
};

// Resets the engine with `seed`, sets the screen, registers the content and opens `level`
// (empty: the first level of the play order). Saves use the player's data folder.
StartResult StartGame(const std::string& level, int width, int height, float dpi = 96,
                      uint64_t seed = 1);

// One frame of play: fixed 1/60 s steps for the real time that passed (at most a few per
// call, so a stall does not snowball). Returns the number of steps taken.
class FrameClock {
 public:
  int Advance(double realSeconds);
  double pending() const { return pending_; }

 private:
  double pending_ = 0;
};

// Writes both preference stores; logs a failure.
void SaveAll();

}  // namespace app
