// Plays a recording in a session at a pace a watcher can follow: before each of the game's
// steps it feeds the pointer one event of the next move (press, drag, hold, release), then
// waits until the board rests and a moment more. Driven by the session's own frames, so a
// window draws every step of it.
#pragma once

#include <string>

#include "engine/Math.h"
#include "session/Move.h"

namespace session {

class Session;

class ReplayPlayer {
 public:
  explicit ReplayPlayer(MoveList moves) : moves_(std::move(moves)) {}

  // Before each step of the game.
  void BeforeStep(Session& s);
  // Every move has been played, or one could not be (`error`).
  bool done() const { return state_ == State::DONE; }
  const std::string& error() const { return error_; }
  size_t played() const { return next_; }

 private:
  enum class State { PAUSE, DRAG, HOLD, SETTLE, DONE };
  void StartMove(Session& s);
  void Fail(const std::string& why);

  MoveList moves_;
  size_t next_ = 0;
  State state_ = State::PAUSE;
  int frame_ = 0;  // frames in the current state
  int quiet_ = 0;  // frames the board has rested
  int dragFrames_ = 0;
  engine::Vector2 from_, to_;  // viewport points
  std::string error_;
};

}  // namespace session
