// Session::Apply: a move played as a player would, press, drag over frames, release, with the
// pointer in viewport points (docs/solutions.md, "How an action is played").
#include <algorithm>
#include <cmath>

#include "content/BoardCheck.h"
#include "engine/SceneGraph.h"
#include "game/core/GameManagerScript.h"
#include "game/core/UtilHelper.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/Session.h"
#include "session/Targets.h"

namespace session {

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kFramesPerCell = 6;
constexpr int kMaxWaitFrames = 900;
// Once the pointer rests, an instant move's frames are this long: every tween and timed wait
// ends within the frame after it starts. While the pointer travels, its frames are a player's:
// where a roll lands the group decides how the rest of the drag reads.
constexpr float kInstantFrame = 30.0f;
// A move's cooldown ends on the frame after its motion, so two quiet frames tell the end.
constexpr int kQuietFramesInstant = 2;

}  // namespace

class Session::MovePlayer {
 public:
  MovePlayer(Session& s, Pace pace) : s_(s), instant_(pace == Pace::INSTANT) {}

  bool Play(const Move& m, std::string& error) {
    if (!WaitReady(error)) return false;
    game::TileScript* tile = FindMoveTarget(m, error);
    if (!tile) return false;
    // Held weakly from here: steps may take the tile away (a level handing over).
    const engine::Ref<game::TileScript> pressed = tile;
    const std::string before = s_.RestKey();
    const Vector2 from = s_.WorldToViewport(tile->transform().position());
    if (m.kind == Move::Kind::CLICK) {
      Press(from);
      if (!PressTaken(pressed, error)) return false;
      Release();
      Settle();
    } else {
      Vector2 to;
      if (!DragEnd(s_, m, *tile, to, error)) return false;
      Press(from);
      if (!PressTaken(pressed, error)) return false;
      MoveTo(from);  // the drag's start is taken on the first frame after the press
      const int frames = kFramesPerCell * std::max(1, m.cells);
      for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        MoveTo(from + (to - from) * t);
      }
      WaitQuiet(instant_ ? kQuietFramesInstant : kQuietFramesHeld, /*released=*/false);
      Release();
      Settle();
    }
    if (s_.Finished()) return true;
    std::string after = s_.StateKey();
    if (after == before) {
      error = "nothing moved";
      return false;
    }
    s_.restKey_ = std::move(after);
    return true;
  }

 private:
  // Each pointer event is one step, as a finger's frames are.
  void Press(Vector2 viewport) {
    pointer_ = s_.ViewportToPixels(viewport);
    s_.PointerDown(pointer_.x, pointer_.y);
    s_.Step();
  }
  void MoveTo(Vector2 viewport) {
    pointer_ = s_.ViewportToPixels(viewport);
    s_.PointerMove(pointer_.x, pointer_.y);
    s_.Step();
  }
  void Release() {
    s_.PointerUp(pointer_.x, pointer_.y);
    s_.Step();
  }
  // A step while the pointer rests. A finished level is left on its last frame: a long frame
  // would play its way out to the next level at once.
  void Tick() {
    if (!instant_)
      s_.Step();
    else if (!s_.Finished())
      s_.StepBy(kInstantFrame);
  }

  // A move begins on a board in play and at rest: the intro over, the last move ended.
  bool WaitReady(std::string& error) {
    for (int i = 0; i < kMaxWaitFrames && !s_.Finished() && !s_.AtRest(); ++i) Tick();
    if (s_.Finished()) {
      error = "the level is already finished";
      return false;
    }
    if (!s_.Manager()) {
      error = "the level has no level manager";
      return false;
    }
    if (!s_.AtRest()) {
      error = "the board never came to rest";
      return false;
    }
    return true;
  }

  // The press must reach the tile meant: refused presses and tiles hidden behind others
  // from the camera are the move's fault, not the game's.
  bool PressTaken(const engine::Ref<game::TileScript>& pressed, std::string& error) {
    game::TileScript* tile = pressed.get();
    game::TileGroupScript* group = tile ? tile->TileGroupParent.get() : nullptr;
    const game::GameManagerScript* gm = s_.Manager();
    if (!tile)
      error = "the level moved on: the tile is gone";
    else if (!gm || !gm->isTileDrag)
      error = "the press was not taken";
    else if (group && group->tileToMoveWith.get() != tile)
      error = "the press landed on another tile";
    else
      return true;
    Release();
    Settle();
    return false;
  }

  void WaitQuiet(int quietFrames, bool released) {
    int quiet = 0;
    for (int i = 0; i < kMaxWaitFrames && quiet < quietFrames; ++i) {
      Tick();
      if (s_.Finished()) return;
      quiet = content::BoardInMotion(released) ? 0 : quiet + 1;
    }
  }

  void Settle() {
    WaitQuiet(instant_ ? kQuietFramesInstant : kQuietFramesReleased, /*released=*/true);
  }

  Session& s_;
  const bool instant_;
  Vector2 pointer_;
};

bool Session::MoveGesture(const Move& move, Vector2& from, Vector2& to, std::string* error) const {
  MakeCurrent();
  std::string why;
  game::TileScript* tile = Manager() ? FindMoveTarget(move, why) : nullptr;
  if (!Manager()) why = "the level has no level manager";
  if (tile) {
    from = WorldToViewport(tile->transform().position());
    to = from;
    if (move.kind == Move::Kind::CLICK || DragEnd(*this, move, *tile, to, why)) return true;
  }
  if (error) *error = why;
  return false;
}

bool Session::Apply(const Move& move, std::string* error, Pace pace) {
  MakeCurrent();
  std::string why;
  MovePlayer player(*this, pace);
  // A player's action still under way is written down first: the move would wait for it
  // anyway, and its steps would take it out of the journal.
  for (int i = 0; i < kMaxWaitFrames && actionOpen_ && !busy_ && !Finished(); ++i) Step();
  // Acting takes the hint away, as the player's own actions do.
  if (!busy_) ClearHint();
  ++busy_;
  const bool played = player.Play(move, why);
  --busy_;
  actionOpen_ = false;
  if (!played) {
    if (error) *error = why;
    return false;
  }
  journal_.push_back(move);
  if (busy_ || historyPaused_) return true;
  if (finished_)
    SaveRecording();
  else
    Push(TakeSnapshot());
  return true;
}

bool Session::Apply(const std::string& moveText, std::string* error, Pace pace) {
  Move move;
  std::string why;
  if (!Move::Parse(moveText, move, why)) {
    if (error) *error = why;
    return false;
  }
  return Apply(move, error, pace);
}

}  // namespace session
