#include "session/ReplayPlayer.h"

#include <algorithm>

#include "content/BoardCheck.h"
#include "game/tiles/TileScript.h"
#include "session/Session.h"
#include "session/Targets.h"

namespace session {

using engine::Vector2;

namespace {

// Slower than a search's moves, so a watcher follows each one.
constexpr int kFramesPerCell = 15;
constexpr int kPauseFrames = 36;
// A move that never ends is the recording's fault: it stops there.
constexpr int kMaxFrames = 900;

}  // namespace

void ReplayPlayer::Fail(const std::string& why) {
  error_ = "move " + std::to_string(next_ + 1) + " " + moves_[next_].ToString() + ": " + why;
  state_ = State::DONE;
}

void ReplayPlayer::StartMove(Session& s) {
  const Move& m = moves_[next_];
  std::string error;
  game::TileScript* tile = FindMoveTarget(m, error);
  if (!tile) return Fail(error);
  from_ = s.WorldToViewport(tile->transform().position());
  to_ = from_;
  if (m.kind == Move::Kind::DRAG && !DragEnd(s, m, *tile, to_, error)) return Fail(error);
  const Vector2 press = s.ViewportToPixels(from_);
  s.PointerDown(press.x, press.y);
  dragFrames_ = m.kind == Move::Kind::DRAG ? kFramesPerCell * std::max(1, m.cells) : 0;
  state_ = State::DRAG;
  frame_ = 0;
}

void ReplayPlayer::BeforeStep(Session& s) {
  if (state_ == State::DONE) return;
  if (s.Finished()) {
    const size_t started = next_ + (state_ == State::PAUSE ? 0 : 1);
    if (started < moves_.size())
      error_ = "the level finished after " + std::to_string(started) + " of its " +
               std::to_string(moves_.size()) + " moves";
    if (state_ == State::DRAG || state_ == State::HOLD) {
      const Vector2 p = s.ViewportToPixels(to_);
      s.PointerUp(p.x, p.y);
    }
    state_ = State::DONE;
    return;
  }
  ++frame_;
  switch (state_) {
    case State::PAUSE:
      // The board rests a moment before each move.
      if (!s.AtRest()) {
        if (frame_ > kMaxFrames) Fail("the board never came to rest");
        frame_ = std::min(frame_, 1);
        return;
      }
      if (next_ >= moves_.size()) {
        state_ = State::DONE;
        return;
      }
      if (frame_ >= kPauseFrames) StartMove(s);
      return;
    case State::DRAG: {
      // The frame after the press holds the pointer where it was, as a player's would be.
      const float t =
          dragFrames_ == 0 ? 1.0f : std::min(1.0f, static_cast<float>(frame_ - 1) / dragFrames_);
      const Vector2 p = s.ViewportToPixels(from_ + (to_ - from_) * t);
      s.PointerMove(p.x, p.y);
      if (frame_ > dragFrames_) {
        state_ = State::HOLD;
        frame_ = quiet_ = 0;
      }
      return;
    }
    case State::HOLD: {
      // A drag is held until the board has stopped moving under it; a click lets go at once.
      quiet_ = content::BoardInMotion(false) ? 0 : quiet_ + 1;
      const int quietNeeded = dragFrames_ == 0 ? 0 : kQuietFramesHeld;
      if (quiet_ < quietNeeded && frame_ < kMaxFrames) return;
      const Vector2 p = s.ViewportToPixels(to_);
      s.PointerUp(p.x, p.y);
      state_ = State::SETTLE;
      frame_ = 0;
      return;
    }
    case State::SETTLE:
      ++next_;
      state_ = State::PAUSE;
      frame_ = 0;
      return;
    case State::DONE:
      return;
  }
}

}  // namespace session
