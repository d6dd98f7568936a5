// What the soak plays, as text a person can read, edit and replay: a level, the engine's seed
// and one action per line. An action is a line of the solutions file (played as the verifier
// plays it) or a gesture of raw pointer steps in viewport coordinates.
//
//   # soak reproduction: Hook/Tile_0_0 shares its place Board/Place_1_0 with Stone/Tile_0_0
//   level 7x
//   seed 5
//   start intro
//   {"drag": "Hook", "dir": "-z", "cells": 2}
//   press 0.41 0.55; move 0.41 0.55; glide 0.52 0.61 12; wait 3; release; settle
//   press 0.5 0.5; move 0.6 0.5; release
//
// `move` puts the pointer at a point in one frame, `glide X Y N` takes it there in N even frames,
// `wait N` plays N frames with the pointer as it is, `tap X Y` presses and releases there before
// one frame (a tap quicker than a frame). `start intro` waits for the level's intro to
// end before the first action, `start N` plays N frames only. A gesture ending in `settle` waits
// until the board is at rest, then the board is checked; without it the next action begins at once,
// during the motion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "session/Move.h"

namespace soak {

struct PointerStep {
  enum class Kind { PRESS, MOVE, GLIDE, WAIT, RELEASE, TAP };
  Kind kind = Kind::WAIT;
  engine::Vector2 at;  // PRESS, MOVE, GLIDE, TAP: viewport, origin bottom left
  int frames = 1;      // GLIDE, WAIT
};

struct SoakAction {
  bool isSolution = false;  // `solution` below; otherwise the gesture `steps`
  session::Move solution;
  std::vector<PointerStep> steps;
  bool settle = true;  // a solution action always ends at rest

  std::string ToText() const;
};

struct SoakScript {
  static constexpr int kStartAfterIntro = -1;
  std::string level;
  uint64_t seed = 1;
  int startFrames = kStartAfterIntro;
  std::vector<SoakAction> actions;
  std::string note;  // written as a comment at the top

  // The level is a level file's path (ending in ".json"), not a name of the play order.
  bool LevelIsFile() const {
    return level.size() > 5 && level.compare(level.size() - 5, 5, ".json") == 0;
  }

  // The header lines (note, level, seed, start), each ending in a newline.
  std::string HeaderText() const;
  std::string ToText() const;
};

// One action line. False and `error` on a bad one.
bool ParseAction(const std::string& line, SoakAction& out, std::string& error);
// A whole script; errors name the line. Blank lines and lines starting with # are skipped.
bool ParseScript(const std::string& text, SoakScript& out, std::string& error);

// Shortest text that reads back as the same float.
std::string FloatText(float v);

}  // namespace soak
