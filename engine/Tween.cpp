/*
 * Animates values over time. Each tween is a shared TweenState owned by the world's Registry,
 * while handles hold weak references. NewState registers a tween and links it into its target's
 * list; tween::Update then runs a snapshot of the registry through Advance, which deals with
 * delay, loops and easing and passes the eased progress to Apply, to a sequence's children or to a
 * driver. A sequence takes over its children and steps them itself. Start values are read when a
 * tween first runs, not when it is made. Callbacks may kill the tween being stepped, so `active`
 * is tested again after calls out.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/Camera.h"
#include "engine/Internal.h"
#include "engine/Random.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace engine {

namespace detail {

struct TweenState;

// One entry of a sequence's timeline: a tween or a callback at a position.
struct SequenceItem {
  float at = 0;
  std::shared_ptr<TweenState> tween;  // null for a callback
  std::function<void()> callback;
  // Used for callbacks alone; SequenceGoto clears it when a restarted loop begins, so the callback
  // can fire again.
  bool fired = false;
  // Applied times are clamped to 0 or more, so -1 matches none of them and the first application
  // is not skipped as unchanged.
  float lastTime = -1;  // the child's time last applied
};

// The callbacks a tween was given; most have none, so they live out of line.
struct TweenCallbacks {
  std::function<void()> onComplete, onUpdate, onKill;
};

// Shared ownership from `this` is needed because the per-object lists hold raw pointers, from
// which ListedTweens makes strong ones.
struct TweenState : std::enable_shared_from_this<TweenState> {
  virtual ~TweenState();
  // Start values, and the value at the eased progress of one loop (each kind its own).
  virtual void Capture(bool /*relative*/) {}
  virtual void Apply(float /*eased*/) {}

  const Object* target = nullptr;
  const Object* owner = nullptr;  // a transform's object: killing the object stops it too
  // Places in the tween lists of `target` (0) and `owner` (1), while they are listed there.
  Object* listedIn[2] = {nullptr, nullptr};
  // One tween can stand in two objects' lists at once. A neighbour may be in the same list through
  // its other slot, so links must be followed with SlotIn and not with the tween's own slot
  // number.
  TweenState* prev[2] = {nullptr, nullptr};
  TweenState* next[2] = {nullptr, nullptr};
  // Expires with the target object. hasLife tells a tween made without a target apart, since an
  // empty weak_ptr also reads as expired.
  std::weak_ptr<const int> life;
  bool hasLife = false;

  float duration = 0;  // one loop
  float delay = 0;
  float delayElapsed = 0;
  float elapsed = 0;  // since the start, over all loops
  Ease ease = Ease::OUT_QUAD;
  // -1 means endless; otherwise SetLoops keeps it at 1 or more.
  int loops = 1;
  LoopType loopType = LoopType::RESTART;
  bool ignoreTimeScale = false;
  bool relative = false;

  bool active = true;
  bool started = false;
  bool paused = false;
  // Set by Adopt and not cleared again. From then on Advance passes the tween by, and the registry
  // drops its own reference at the next Compact.
  bool nested = false;  // owned by a sequence
  bool completeFired = false;

  // Made on the first callback set and kept: callbacks may set callbacks while they run.
  std::unique_ptr<TweenCallbacks> callbacks;
  std::unique_ptr<TweenDriver> driver;  // animates by itself (tween::Drive)

  bool isSequence = false;
  std::vector<SequenceItem> items;  // sorted by position, insertion order for ties
  float lastStart = 0;              // where Join puts the next tween
  // The sequence time last played, from which SequencePlay tells whether it is moving forward or
  // back.
  float seqPrev = 0;
  // The loop last played. ApplyAt passes a changing loop number for RESTART sequences only.
  int seqLoop = 0;
};

// The per-object tween lists (Object::firstTween_ ... lastTween_), in creation order.
struct TweenIndex {
  // Meant for a tween known to be in the list of `o`: whatever is not in slot 0 is taken to be in
  // slot 1.
  static int SlotIn(const TweenState& s, const Object* o) { return s.listedIn[0] == o ? 0 : 1; }

  // Adds at the tail, which keeps creation order. The slot must be free, or the old neighbours
  // would keep their links to `s`.
  static void Append(Object& o, TweenState& s, int slot) {
    s.listedIn[slot] = &o;
    s.next[slot] = nullptr;
    s.prev[slot] = o.lastTween_;
    if (o.lastTween_)
      o.lastTween_->next[SlotIn(*o.lastTween_, &o)] = &s;
    else
      o.firstTween_ = &s;
    o.lastTween_ = &s;
  }

  // Does nothing for a slot that is not listed, so a tween may be removed twice: Listed can take
  // it out early, and Compact and the destructor come later.
  static void Remove(TweenState& s, int slot) {
    Object* o = s.listedIn[slot];
    if (!o) return;
    TweenState* p = s.prev[slot];
    TweenState* n = s.next[slot];
    if (p)
      p->next[SlotIn(*p, o)] = n;
    else
      o->firstTween_ = n;
    if (n)
      n->prev[SlotIn(*n, o)] = p;
    else
      o->lastTween_ = p;
    s.listedIn[slot] = nullptr;
    s.prev[slot] = s.next[slot] = nullptr;
  }

  static void RemoveAll(TweenState& s) {
    Remove(s, 0);
    Remove(s, 1);
  }

  static TweenState* First(const Object& o) { return o.firstTween_; }
  static TweenState* Next(const TweenState& s, const Object* o) { return s.next[SlotIn(s, o)]; }

  // The object goes: its tweens stay (they stop silently), unlisted.
  static void Forget(Object& o) {
    for (TweenState* s = o.firstTween_; s;) {
      // The next link and the slot are both read before the clearing below, which wipes what they
      // are read from.
      TweenState* n = Next(*s, &o);
      int slot = SlotIn(*s, &o);
      s->listedIn[slot] = nullptr;
      s->prev[slot] = s->next[slot] = nullptr;
      s = n;
    }
    o.firstTween_ = o.lastTween_ = nullptr;
  }
};

// KillAll empties the registry without unlinking first, so this is what keeps freed tweens out of
// the objects' lists.
TweenState::~TweenState() {
  TweenIndex::RemoveAll(*this);
}

// Kinds whose start and values are given as functions.
struct FunctionState final : TweenState {
  std::function<void(bool relative)> capture;
  std::function<void(float eased)> apply;
  void Capture(bool relative) override {
    if (capture) capture(relative);
  }
  void Apply(float eased) override {
    if (apply) apply(eased);
  }
};

}  // namespace detail

namespace internal {
void ForgetTweenTarget(Object& target) {
  detail::TweenIndex::Forget(target);
}
}  // namespace internal

using detail::FunctionState;
using detail::SequenceItem;
using detail::TweenCallbacks;
using detail::TweenIndex;
using detail::TweenState;
using StatePtr = std::shared_ptr<TweenState>;

namespace {

// Float sums of frame times fall a hair short of round durations.
constexpr float kTimeSlack = 1e-5f;

// Tweens are also listed on their target (and a transform's on its object too): kills by
// target are asked for every tile in every check.
struct Registry {
  std::vector<StatePtr> tweens;  // top-level, creation order
  // Depth of Update calls under way. Compact and the clearing in KillAll wait until it is back to
  // 0.
  int updating = 0;
  // TweenClock compares against this count to begin on the pass after its Restart.
  uint64_t updates = 0;  // passes begun
};

Registry& R() {
  return World::Current().Module<Registry>(internal::ModuleId::TWEENS);
}

bool TargetGone(const TweenState& s) {
  // A tween without a target cannot lose it, so it runs until it ends or is killed.
  return s.hasLife && s.life.expired();
}

float FullDuration(const TweenState& s) {
  // With an infinite total, the end test in Advance does not succeed, so an endless tween runs
  // until it is killed.
  if (s.loops < 0) return std::numeric_limits<float>::infinity();
  return s.duration * static_cast<float>(std::max(1, s.loops));
}

// Inside a sequence endless loops play once.
float ChildFullDuration(const TweenState& s) {
  // The maximum turns -1 loops into 1, because a sequence needs a finite length for each child.
  return s.duration * static_cast<float>(std::max(1, s.loops));
}

float FinalProgress(const TweenState& s) {
  // An even number of yo-yo loops ends where it began: two loops go from 0 to 1 and back to 0,
  // while three end at 1.
  if (s.loops > 0 && s.loopType == LoopType::YOYO && s.loops % 2 == 0) return 0;
  return 1;
}

void Call(const std::function<void()>& f) {
  if (!f) return;
  auto copy = f;  // the callback may replace itself
  copy();
}

void CallUpdate(const TweenState& s) {
  if (s.callbacks) Call(s.callbacks->onUpdate);
}
void CallComplete(const TweenState& s) {
  if (s.callbacks) Call(s.callbacks->onComplete);
}

TweenCallbacks& CallbacksOf(TweenState& s) {
  if (!s.callbacks) s.callbacks = std::make_unique<TweenCallbacks>();
  return *s.callbacks;
}

void StartIfNeeded(TweenState& s) {
  if (s.started) return;
  // Set before Capture, since a getter given by the caller may reach back to this tween. Capturing
  // this late lets a tween appended after another start from where that one left the target.
  s.started = true;
  s.Capture(s.relative);
}

void SequenceGoto(TweenState& s, float time, int loop);

// Puts the tween at `time` (after its delay, over all loops). `full` marks the end.
void ApplyAt(TweenState& s, float time, bool full) {
  float t;
  int loop = 0;
  // A zero duration goes straight to the end, which also keeps it out of the division below.
  if (full || s.duration <= 0) {
    t = FinalProgress(s);
    loop = s.loops > 0 ? s.loops - 1 : 0;
  } else {
    // With a duration of 2 and a time of 2.5, loop is 1 and t is 0.25; a yo-yo runs its odd loops
    // backwards, so t becomes 0.75.
    float loopF = std::floor(time / s.duration);
    loop = static_cast<int>(loopF);
    // Rounding can put the time on the far edge of the last loop. Staying in that loop, with t
    // clamped to 1, avoids a jump back to the start.
    if (s.loops > 0 && loop >= s.loops) loop = s.loops - 1;
    t = (time - static_cast<float>(loop) * s.duration) / s.duration;
    t = std::clamp(t, 0.0f, 1.0f);
    if (s.loopType == LoopType::YOYO && loop % 2 == 1) t = 1 - t;
  }
  float eased = EvaluateEase(s.ease, t);
  if (s.isSequence) {
    // Eased progress is turned back into sequence time. Loop types other than RESTART stay at loop
    // 0, so their fired flags are not reset and a callback fires once in the whole run.
    SequenceGoto(s, eased * s.duration, s.loopType == LoopType::RESTART ? loop : 0);
  } else {
    s.Apply(eased);
  }
}

void SequencePlay(TweenState& s, float time);

void SequenceGoto(TweenState& s, float time, int loop) {
  // If a step goes from 0.9 in loop 0 to 0.3 in loop 1, the rest of loop 0 is played first, then
  // the items are reset, and loop 1 plays up to 0.3.
  if (loop != s.seqLoop) {
    // The loop left behind plays to its end first: nothing at its end is skipped.
    if (loop > s.seqLoop) {
      SequencePlay(s, s.duration);
      // A callback near the end of the old loop may have killed the sequence.
      if (!s.active) return;
    }
    // A restarted loop replays its callbacks and child completions.
    s.seqLoop = loop;
    for (auto& item : s.items) {
      item.fired = false;
      item.lastTime = -1;
      if (item.tween) item.tween->completeFired = false;
    }
    // Without this the new loop's early time would lie before the old loop's end and be played as
    // a backward step, in which callbacks do not fire.
    s.seqPrev = 0;
  }
  SequencePlay(s, time);
}

void SequencePlay(TweenState& s, float time) {
  // Backward steps visit the items in reverse. Where two children drive the same value, the
  // earlier one is then applied last and wins, as it should before the later one has begun.
  bool forward = time >= s.seqPrev;
  s.seqPrev = time;
  // The count is fixed here and items are reached by index, because a callback may add to the
  // sequence while it plays.
  size_t n = s.items.size();
  for (size_t k = 0; k < s.items.size() && k < n; ++k) {
    size_t i = forward ? k : n - 1 - k;
    if (i >= s.items.size()) continue;
    SequenceItem& item = s.items[i];
    if (!item.tween) {
      if (forward && !item.fired && time + kTimeSlack >= item.at) {
        // Marked as fired and copied before the call: if the callback adds an item, the vector may
        // move this one elsewhere.
        item.fired = true;
        auto cb = item.callback;
        Call(cb);
        if (!s.active) return;
      }
      continue;
    }
    StatePtr child = item.tween;  // keeps it alive through its callbacks
    if (!child->active) continue;
    // Only this child stops when its target has gone; the rest of the sequence plays on.
    if (TargetGone(*child)) {
      child->active = false;
      continue;
    }
    float local = time - item.at - child->delay;
    // A child the sequence has not reached yet must not capture its start values. Once started it
    // is not skipped, so a step back before its position clamps it to 0 and restores its start.
    if (!child->started && local < 0) continue;
    StartIfNeeded(*child);
    float full = ChildFullDuration(*child);
    float clamped = std::clamp(local, 0.0f, full);
    bool atEnd = clamped + kTimeSlack >= full;
    // A child past its end keeps the same clamped time and is not written again, so it does not
    // fight later tweens of the same value. A 0.5 s child at position 1 stands at 0.5 from
    // sequence time 1.5 on.
    if (clamped == item.lastTime) continue;
    item.lastTime = clamped;
    child->elapsed = clamped;
    ApplyAt(*child, clamped, atEnd);
    CallUpdate(*child);
    if (!s.active) return;
    // Completion is reported on forward steps, once per loop of a RESTART sequence. The child
    // stays active, since a yo-yo must still be able to play it backwards, and its kill callback
    // is not called here.
    if (atEnd && forward && !child->completeFired) {
      child->completeFired = true;
      CallComplete(*child);
      if (!s.active) return;
    }
  }
}

// A finished sequence takes its children with it: their handles read as done.
void EndChildren(TweenState& s) {
  for (auto& item : s.items) {
    if (!item.tween || !item.tween->active) continue;
    // Children end without completion or kill callbacks. The recursion reaches the children of
    // nested sequences.
    item.tween->active = false;
    EndChildren(*item.tween);
  }
}

void FireKill(TweenState& s) {
  if (!s.callbacks) return;
  // Taken out before the call, so the kill callback runs at most once even if it leads to another
  // kill.
  auto cb = std::move(s.callbacks->onKill);
  // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
  s.callbacks->onKill = nullptr;
  Call(cb);
}

// Ends a tween that reached its end: completion then kill callbacks.
void Finish(TweenState& s) {
  // Cleared before the callbacks run, so a Kill or Complete from inside them returns at once
  // instead of finishing the tween again.
  s.active = false;
  EndChildren(s);
  s.completeFired = true;
  CallComplete(s);
  FireKill(s);
}

void KillState(const StatePtr& sp, bool complete) {
  TweenState& s = *sp;
  if (!s.active) return;
  if (TargetGone(s)) {
    s.active = false;  // silently: the callbacks may belong to the gone object
    EndChildren(s);
    return;
  }
  if (complete) {
    StartIfNeeded(s);
    // The getter that read the start value may have ended this tween itself.
    if (!s.active) return;
    // An endless tween has no final time, so completing it goes to the end of one loop.
    s.elapsed = s.loops < 0 ? s.duration : FullDuration(s);
    ApplyAt(s, s.elapsed, true);
    if (s.driver && s.active) s.driver->Complete();
    // A setter, a child's callback or the driver may have killed the tween; going on to Finish
    // would then report completion for a tween already ended.
    if (!s.active) return;
    Finish(s);
  } else {
    s.active = false;
    EndChildren(s);
    FireKill(s);
  }
}

void Advance(const StatePtr& sp, float dt) {
  TweenState& s = *sp;
  if (!s.active || s.nested || s.paused) return;
  // Tested before anything is captured or applied, because the getters and setters hold plain
  // pointers to the target.
  if (TargetGone(s)) {
    s.active = false;
    EndChildren(s);
    return;
  }
  if (!s.started) {
    s.delayElapsed += dt;
    if (s.delayElapsed + kTimeSlack < s.delay) return;
    // The part of the step beyond the delay goes into the animation: with a delay of 0.5 and 0.48
    // waited, a step of 0.05 leaves 0.03. The maximum covers a delay that ended early through the
    // slack.
    dt = std::max(0.0f, s.delayElapsed - s.delay);
    StartIfNeeded(s);
    if (!s.active) return;
  }
  s.elapsed += dt;
  if (s.driver) {
    // The driver's result means it is still running. It replaces the duration test, so duration
    // and loops play no part in when a driven tween ends.
    const bool running = s.driver->Advance(dt);
    if (!s.active) return;
    CallUpdate(s);
    if (s.active && !running) Finish(s);
    return;
  }
  float total = FullDuration(s);
  bool finished = s.elapsed + kTimeSlack >= total;
  // Pinned to the exact total, so that Elapsed does not report a little more or less than the full
  // length.
  if (finished) s.elapsed = total;
  ApplyAt(s, s.elapsed, finished);
  if (!s.active) return;
  CallUpdate(s);
  if (!s.active) return;
  // Comes last: the final value is in place and onUpdate has run before onComplete is called.
  if (finished) Finish(s);
}

// What a tween animates: any object, or a transform, which its game object stands for.
struct Target {
  const Object* object = nullptr;
  const Object* owner = nullptr;
  Target(const Object* o) : object(o) {}
  Target(const Transform* t) : object(t), owner(&t->gameObject()) {}
};

// A target given as a plain object may still be a transform.
Target UserTarget(const Object* o) {
  // A null pointer casts to null, so passing no target gives a tween tied to no object.
  if (auto* t = dynamic_cast<const Transform*>(o)) return Target(t);
  return Target(o);
}

bool Dead(const TweenState& s) {
  // Over as far as the registry is concerned. A nested tween may still be running, but its
  // sequence holds it.
  return !s.active || s.nested;
}

// Drops what is over from the registry and the targets' lists; a frame does this once.
void Compact(Registry& r) {
  std::erase_if(r.tweens, [](const StatePtr& s) {
    if (!Dead(*s)) return false;
    // A nested child is unlisted too, so killing by target does not find tweens inside a sequence;
    // the sequence's own target counts instead.
    TweenIndex::RemoveAll(*s);
    return true;
  });
}

// A new top-level tween of kind `S` (made in one allocation with what it animates).
template <class S = TweenState, class... Args>
std::shared_ptr<S> NewState(Target target, float duration, Args&&... args) {
  auto s = std::make_shared<S>(std::forward<Args>(args)...);
  s->target = target.object;
  s->owner = target.owner;
  if (target.object) {
    // The token watches the target alone; the owner is recorded for the lists, so that a kill
    // aimed at the game object finds its transform's tweens.
    s->life = target.object->lifeToken();
    s->hasLife = true;
    // Tweens only read and write their targets; the lists are bookkeeping.
    TweenIndex::Append(const_cast<Object&>(*target.object), *s, 0);
    if (target.owner) TweenIndex::Append(const_cast<Object&>(*target.owner), *s, 1);
  }
  s->duration = std::max(0.0f, duration);
  // Registering is what starts a tween. The next Update steps it unless a sequence adopts it
  // first, so its settings should be made before that.
  R().tweens.push_back(s);
  return s;
}

// The running top-level tweens on `target`, in creation order, held without a heap block for
// the usual few (kills by target come several per tile in every check).
class ListedTweens {
 public:
  // Holds strong references, so a tween ended and dropped by a callback stays valid while the
  // caller loops. The first six are held inline; index 6 is more_[0].
  void Add(TweenState& s) {
    if (n_ < kInline)
      inline_[n_] = s.shared_from_this();
    else
      more_.push_back(s.shared_from_this());
    ++n_;
  }
  size_t size() const { return n_; }
  const StatePtr& operator[](size_t i) const {
    return i < kInline ? inline_[i] : more_[i - kInline];
  }

 private:
  static constexpr size_t kInline = 6;
  StatePtr inline_[kInline];
  std::vector<StatePtr> more_;
  size_t n_ = 0;
};

// Finished ones met on the way leave the target's list at once (the registry keeps them until
// the frame's compaction).
void Listed(const Object* target, ListedTweens& found) {
  if (!target) return;
  for (TweenState* s = TweenIndex::First(*target); s;) {
    // Read before the tween is handled, since Remove clears its links.
    TweenState* next = TweenIndex::Next(*s, target);
    if (Dead(*s))
      TweenIndex::Remove(*s, TweenIndex::SlotIn(*s, target));
    else
      found.Add(*s);
    s = next;
  }
}

std::vector<StatePtr> Snapshot() {
  // A copy, because callbacks may make tweens and so reallocate the registry's vector under a
  // caller's loop.
  return R().tweens;
}

// Value helpers (unclamped: back and elastic eases overshoot).
float Mix(float a, float b, float t) {
  return a + (b - a) * t;
}
Vector3 Mix(Vector3 a, Vector3 b, float t) {
  return a + (b - a) * t;
}
Color Mix(Color a, Color b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

Quaternion Normalize(Quaternion q) {
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // A zero quaternion has no direction to keep, and dividing by its length would give NaN.
  if (len <= 0) return Quaternion::identity();
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

// Shortest-path slerp that also extrapolates for eases that overshoot.
Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  float dot = Quaternion::Dot(a, b);
  // A quaternion and its negative are the same rotation. Flipping one when the dot product is
  // negative takes the shorter way round.
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa, wb;
  // For nearly equal rotations sin(theta) is close to 0 and the division below loses its
  // precision. Linear weights are close enough here, and Normalize restores the length.
  if (dot > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    float theta = std::acos(std::min(dot, 1.0f));
    float sinTheta = std::sin(theta);
    // For rotations 90 degrees apart theta is 45 degrees, and t = 0.5 gives both weights about
    // 0.54. With t above 1, wa turns negative and the result goes past `b`.
    wa = std::sin((1 - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Normalize(
      {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

// A getter or setter that may be empty (a std::function) or always there (a lambda).
template <class F>
bool Present(const F& f) {
  // A lambda with captures does not convert to bool, so the cast would not compile for it; `if
  // constexpr` leaves that branch out.
  if constexpr (std::is_constructible_v<bool, const F&>)
    return static_cast<bool>(f);
  else
    return true;
}

// The most common tween (every check starts thousands): the value, its getter and its setter
// live in the tween itself.
template <class V, class Get, class Set>
struct ValueState final : TweenState {
  Get get;
  Set set;
  V to, from{}, end{};
  ValueState(Get g, Set s, V t) : get(std::move(g)), set(std::move(s)), to(t) {}
  void Capture(bool relative) override {
    // Without a getter the animation starts from a value-initialised V.
    from = Present(get) ? get() : V{};
    // A relative tween adds its start once, at capture: from 2 with `to` 3 it ends at 5, whatever
    // happens to the value afterwards.
    end = relative ? from + to : to;
  }
  void Apply(float e) override {
    // Exact at the ends; eases that overshoot extrapolate in between.
    if (Present(set)) set(e == 1 ? end : (e == 0 ? from : Mix(from, end, e)));
  }
};

template <class V, class Get, class Set>
TweenHandle ValueTween(Target target, Get get, Set set, V to, float duration) {
  return TweenHandle(
      NewState<ValueState<V, Get, Set>>(target, duration, std::move(get), std::move(set), to));
}

template <class Get, class Set>
TweenHandle FloatTween(Target target, Get get, Set set, float to, float duration) {
  return ValueTween<float>(target, std::move(get), std::move(set), to, duration);
}
template <class Get, class Set>
TweenHandle VectorTween(Target target, Get get, Set set, Vector3 to, float duration) {
  return ValueTween<Vector3>(target, std::move(get), std::move(set), to, duration);
}
template <class Get, class Set>
TweenHandle ColorTween(Target target, Get get, Set set, Color to, float duration) {
  return ValueTween<Color>(target, std::move(get), std::move(set), to, duration);
}

TweenHandle RotationTween(Transform* tr, bool local, Quaternion to, float duration) {
  auto s = NewState<FunctionState>(tr, duration);
  struct Data {
    Quaternion from, end;
  };
  auto d = std::make_shared<Data>();
  // The lambdas hold `tr` as a plain pointer. The target's life token is tested before they run,
  // in Advance, SequencePlay and KillState.
  s->capture = [d, tr, local, to](bool relative) {
    d->from = local ? tr->localRotation() : tr->rotation();
    d->end = relative ? d->from * to : to;
  };
  s->apply = [d, tr, local](float e) {
    Quaternion q = e == 1 ? d->end : (e == 0 ? d->from : Slerp(d->from, d->end, e));
    if (local)
      tr->SetLocalRotation(q);
    else
      tr->SetRotation(q);
  };
  return TweenHandle(s);
}

enum class Channel { POSITION, ROTATION, SCALE };

// ROTATION must be handled before calling this, as OffsetTween does; here it would read the
// position.
Vector3 ReadLocal(Transform* tr, Channel c) {
  return c == Channel::SCALE ? tr->localScale() : tr->localPosition();
}

// Offsets around a captured start: punch and shake share this.
TweenHandle OffsetTween(Transform* tr, Channel channel, float duration,
                        std::function<void(bool)> prepare, std::function<Vector3(float)> offset) {
  auto s = NewState<FunctionState>(tr, duration);
  struct Data {
    Vector3 start;
    Quaternion startRotation;
  };
  auto d = std::make_shared<Data>();
  s->capture = [d, tr, channel, prepare](bool relative) {
    if (channel == Channel::ROTATION)
      d->startRotation = tr->localRotation();
    else
      d->start = ReadLocal(tr, channel);
    if (prepare) prepare(relative);
  };
  s->apply = [d, tr, channel, offset](float e) {
    // Both ends give exactly zero, so the transform returns to its captured start without the
    // rounding left over from a sine.
    Vector3 off = e == 1 || e == 0 ? Vector3::zero() : offset(e);
    switch (channel) {
      case Channel::POSITION:
        tr->SetLocalPosition(d->start + off);
        break;
      case Channel::SCALE:
        tr->SetLocalScale(d->start + off);
        break;
      case Channel::ROTATION:
        // With no offset the captured rotation is written back as it was, without rounding from a
        // multiplication.
        tr->SetLocalRotation(off == Vector3::zero() ? d->startRotation
                                                    : d->startRotation * Quaternion::Euler(off));
        break;
    }
  };
  s->ease = Ease::LINEAR;  // the shape itself carries the motion
  return TweenHandle(s);
}

// Swings past the start and back, shrinking to nothing: vibrato swings a second, the
// backward swings scaled by elasticity.
TweenHandle Punch(Transform* tr, Channel channel, Vector3 punch, float duration, int vibrato,
                  float elasticity) {
  // A vibrato of 10 over 0.2 s gives 4 half swings, two out and two back. Rounding to a whole
  // number makes the sine reach zero just at the end, and the minimum of 1 keeps very short
  // punches visible.
  float halfSwings = std::max(
      1.0f, std::round(2.0f * static_cast<float>(std::max(vibrato, 1)) * std::max(duration, 0.0f)));
  float back = std::clamp(elasticity, 0.0f, 1.0f);
  return OffsetTween(tr, channel, duration, nullptr, [punch, halfSwings, back](float t) {
    // With 4 half swings, t = 0.125 is the first peak, at 0.875 of the punch. At t = 0.375 the
    // sine is -1, and an elasticity of 0.5 makes that -0.5 * 0.625, about -0.31 of it.
    float wave = std::sin(kPi * halfSwings * t);
    if (wave < 0) wave *= back;
    return punch * (wave * (1 - t));
  });
}

TweenHandle Shake(Transform* tr, Channel channel, float duration, Vector3 strength, int vibrato,
                  float randomness, bool fadeOut) {
  auto keys = std::make_shared<std::vector<Vector3>>();
  // A vibrato of 10 over 0.5 s gives 5 steps, so 6 keys. At least 2 steps are needed, because the
  // first and last key stay zero and one between them must move.
  int count = std::max(2, static_cast<int>(std::round(static_cast<float>(std::max(vibrato, 1)) *
                                                      std::max(duration, 0.0f))));
  // A randomness of 90 gives 0.5: half of the motion alternates along the diagonal and half is
  // random. At 0 the shake is purely back and forth, at 180 or more purely random.
  float mixRandom = std::clamp(randomness / 180.0f, 0.0f, 1.0f);
  // Drawn when the shake starts, so the random sequence follows the frame order.
  auto prepare = [keys, count, strength, mixRandom, fadeOut](bool) {
    // Clears what an earlier capture left and keeps the first and last key at zero, so the shake
    // begins and ends at rest.
    keys->assign(static_cast<size_t>(count) + 1, Vector3::zero());
    for (int i = 1; i < count; ++i) {
      float sign = i % 2 == 1 ? 1.0f : -1.0f;
      // Braces evaluate their values from left to right, so x, y and z draw in a fixed order and
      // the same random sequence gives the same shake. Function arguments would not promise that.
      Vector3 random{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                     Random::Range(-1.0f, 1.0f)};
      Vector3 dir = Vector3::one() * (sign * (1 - mixRandom)) + random * mixRandom;
      // With 5 steps the factor falls from 0.8 at key 1 to 0.2 at key 4.
      float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(count) : 1;
      (*keys)[static_cast<size_t>(i)] = Vector3::Scale(dir, strength) * fade;
    }
  };
  return OffsetTween(tr, channel, duration, prepare, [keys](float t) {
    // Guards the `size() - 2` below, which would wrap round for an empty list.
    if (keys->size() < 2) return Vector3::zero();
    float pos = t * static_cast<float>(keys->size() - 1);
    // With 6 keys, t = 0.5 gives pos 2.5, halfway between keys 2 and 3. The minimum keeps i + 1
    // inside the list when an overshooting ease takes t above 1.
    size_t i = std::min(static_cast<size_t>(pos), keys->size() - 2);
    return Mix((*keys)[i], (*keys)[i + 1], pos - static_cast<float>(i));
  });
}

StatePtr Lock(const std::weak_ptr<TweenState>& w) {
  return w.lock();
}

// Four parabolas that meet at height 1, the first at t = 1 / 2.75. The later ones dip to 0.75,
// 0.9375 and 0.984375 and come back to 1, so the constants must be changed together or the curve
// breaks apart.
float Bounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // The ends are returned exactly, as the Apply functions compare the result with 0 and 1. Some
  // curves miss them: IN_EXPO would give about 0.001 at t = 0. The negated test also sends NaN to
  // 0.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  // Sets how far the back curves overshoot: IN_BACK dips to about -0.1 near t = 0.42 before it
  // rises.
  constexpr float back = 1.70158f;
  constexpr float backInOut = back * 1.525f;
  constexpr float elastic = 2 * kPi / 3;
  constexpr float elasticInOut = 2 * kPi / 4.5f;
  switch (ease) {
    case Ease::LINEAR:
      return t;
    case Ease::IN_SINE:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OUT_SINE:
      return std::sin(t * kPi / 2);
    case Ease::IN_OUT_SINE:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::IN_QUAD:
      return t * t;
    case Ease::OUT_QUAD:
      return 1 - (1 - t) * (1 - t);
    case Ease::IN_OUT_QUAD:
      // In-out curves use the in shape up to the middle and its mirror image after it: t = 0.25
      // gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::IN_CUBIC:
      return t * t * t;
    case Ease::OUT_CUBIC:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::IN_OUT_CUBIC:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::IN_QUART:
      return std::pow(t, 4.0f);
    case Ease::OUT_QUART:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::IN_OUT_QUART:
      return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::IN_QUINT:
      return std::pow(t, 5.0f);
    case Ease::OUT_QUINT:
      return 1 - std::pow(1 - t, 5.0f);
    case Ease::IN_OUT_QUINT:
      return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::IN_EXPO:
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OUT_EXPO:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::IN_OUT_EXPO:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::IN_CIRC:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OUT_CIRC:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::IN_OUT_CIRC:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::IN_ELASTIC:
      // The sine repeats every 0.3 of t while the power grows from almost nothing to 1, so the
      // swings widen towards the end. OUT_ELASTIC is the same motion reversed.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * elastic);
    case Ease::OUT_ELASTIC:
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * elastic) + 1;
    case Ease::IN_OUT_ELASTIC:
      return t < 0.5f
                 ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * elasticInOut)) / 2
                 : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * elasticInOut) / 2 +
                       1;
    case Ease::IN_BACK:
      return (back + 1) * t * t * t - back * t * t;
    case Ease::OUT_BACK:
      return 1 + (back + 1) * std::pow(t - 1, 3.0f) + back * std::pow(t - 1, 2.0f);
    case Ease::IN_OUT_BACK:
      return t < 0.5f
                 ? (std::pow(2 * t, 2.0f) * ((backInOut + 1) * 2 * t - backInOut)) / 2
                 : (std::pow(2 * t - 2, 2.0f) * ((backInOut + 1) * (t * 2 - 2) + backInOut) + 2) /
                       2;
    case Ease::IN_BOUNCE:
      // Flipping both time and value turns the out curve into the in curve.
      return 1 - Bounce(1 - t);
    case Ease::OUT_BOUNCE:
      return Bounce(t);
    case Ease::IN_OUT_BOUNCE:
      return t < 0.5f ? (1 - Bounce(1 - 2 * t)) / 2 : (1 + Bounce(2 * t - 1)) / 2;
  }
  // Reached for a value outside the cases above, which then moves linearly.
  return t;
}

// ---- Clocks ----

void TweenClock::Restart(float delaySeconds, float durationSeconds) {
  delay = std::max(0.0f, delaySeconds);
  duration = std::max(0.0f, durationSeconds);
  delayElapsed = elapsed = 0;
  started = false;
  // Restarted during pass 7 or between passes 7 and 8, the clock first counts time in pass 8, just
  // like a tween made at that moment.
  firstUpdate = R().updates + 1;
}

bool TweenClock::Wait(float& dt) {
  if (started) return true;
  if (R().updates < firstUpdate) return false;
  delayElapsed += dt;
  if (delayElapsed + kTimeSlack < delay) return false;
  // Hands back through `dt` the part of the step left after the delay, which the caller should
  // give to Run. On later calls `dt` is untouched.
  dt = std::max(0.0f, delayElapsed - delay);
  started = true;
  return true;
}

// Returns linear progress from 0 to 1; easing is left to the caller. The slack and the exact 1 at
// the end match what Advance does for tweens.
float TweenClock::Run(float dt, bool& finished) {
  elapsed += dt;
  finished = elapsed + kTimeSlack >= duration;
  if (finished || duration <= 0) {
    elapsed = duration;
    finished = true;
    return 1;
  }
  return std::clamp(elapsed / duration, 0.0f, 1.0f);
}

// ---- Handles ----

TweenHandle& TweenHandle::SetEase(Ease e) {
  // The handle's reference is weak, so this and the other setters do nothing once the tween has
  // been dropped.
  if (auto s = Lock(state_)) s->ease = e;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Read while waiting to start, so it has no effect on a top-level tween that is already running.
  if (auto s = Lock(state_)) s->delay = std::max(0.0f, seconds);
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (auto s = Lock(state_)) {
    // 0 becomes 1 and negative counts become -1, the value the rest of the code treats as endless.
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
  if (auto s = Lock(state_)) s->ignoreTimeScale = ignoreTimeScale;
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (auto s = Lock(state_)) CallbacksOf(*s).onComplete = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  if (auto s = Lock(state_)) CallbacksOf(*s).onUpdate = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::OnKill(std::function<void()> callback) {
  if (auto s = Lock(state_)) CallbacksOf(*s).onKill = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
  // Read once, when the start values are captured; changing it later does not move the end value.
  if (auto s = Lock(state_)) s->relative = relative;
  return *this;
}

bool TweenHandle::IsActive() const {
  auto s = Lock(state_);
  // `active` is not cleared until the next pass or kill notices that the target has gone, so the
  // target is tested here too.
  return s && s->active && !TargetGone(*s);
}
bool TweenHandle::IsPlaying() const {
  auto s = Lock(state_);
  // False during the delay, when `started` is not set yet.
  return s && s->active && !TargetGone(*s) && s->started && !s->paused;
}
float TweenHandle::Duration() const {
  auto s = Lock(state_);
  // The length of one loop without the delay; 0 once the tween has been dropped.
  return s ? s->duration : 0;
}
float TweenHandle::Elapsed() const {
  auto s = Lock(state_);
  return s ? s->elapsed : 0;
}
void TweenHandle::Kill(bool complete) {
  if (auto s = Lock(state_)) KillState(s, complete);
}
void TweenHandle::Complete() {
  Kill(true);
}
void TweenHandle::Pause() {
  // Stepping looks at this flag in Advance alone, so it holds top-level tweens and whole
  // sequences; a sequence steps its children whatever their own flag says.
  if (auto s = Lock(state_)) s->paused = true;
}
void TweenHandle::Play() {
  if (auto s = Lock(state_)) s->paused = false;
}

// ---- Sequences ----

namespace {

void InsertItem(TweenState& seq, SequenceItem item) {
  // upper_bound finds the place after items at the same position, so ties keep the order in which
  // they were added.
  auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), item.at,
                              [](float at, const SequenceItem& i) { return at < i.at; });
  float end = item.at;
  // The child's delay and length are read here, once, so they must be set before it is added. A
  // child at 1 with a delay of 0.5 and two loops of 0.25 ends at 2.
  if (item.tween) end += item.tween->delay + ChildFullDuration(*item.tween);
  seq.items.insert(pos, std::move(item));
  seq.duration = std::max(seq.duration, end);
}

// A tween may join one sequence, once, before it has run.
StatePtr Adopt(const StatePtr& seq, const std::weak_ptr<TweenState>& w) {
  auto child = w.lock();
  // A driven tween is refused because it has no length to place on a timeline, and a sequence
  // cannot hold itself. On refusal the calling method leaves the timeline as it was.
  if (!seq || !child || child == seq || !child->active || child->nested || child->driver)
    return nullptr;
  child->nested = true;
  return child;
}

}  // namespace

Sequence& Sequence::Append(TweenHandle t) {
  auto seq = Lock(state_);
  if (auto child = Adopt(seq, t.state_)) {
    // Noted before InsertItem extends the duration. After appending 1 s and then 0.5 s, lastStart
    // is 1 and the duration 1.5, so a Join begins at 1.
    seq->lastStart = seq->duration;
    InsertItem(*seq, {seq->duration, child, nullptr});
  }
  return *this;
}

Sequence& Sequence::Join(TweenHandle t) {
  auto seq = Lock(state_);
  // lastStart is left alone, so several joins in a row begin together.
  if (auto child = Adopt(seq, t.state_)) InsertItem(*seq, {seq->lastStart, child, nullptr});
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, TweenHandle t) {
  auto seq = Lock(state_);
  if (auto child = Adopt(seq, t.state_)) {
    float at = std::max(0.0f, atSeconds);
    seq->lastStart = at;
    InsertItem(*seq, {at, child, nullptr});
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto seq = Lock(state_)) {
    // A Join right after an interval begins with the interval, not after it.
    seq->lastStart = seq->duration;
    seq->duration += std::max(0.0f, seconds);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto seq = Lock(state_)) {
    float shift = std::max(0.0f, seconds);
    // Moving the items by the same amount keeps them sorted, so nothing needs to be inserted
    // again.
    for (auto& item : seq->items) item.at += shift;
    seq->lastStart += shift;
    seq->duration += shift;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto seq = Lock(state_)) {
    seq->lastStart = seq->duration;
    InsertItem(*seq, {seq->duration, nullptr, std::move(callback)});
  }
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  // Unlike Insert, this leaves lastStart alone, so a following Join still goes with the last tween
  // placed.
  if (auto seq = Lock(state_))
    InsertItem(*seq, {std::max(0.0f, atSeconds), nullptr, std::move(callback)});
  return *this;
}

// ---- Creation ----

namespace tween {

TweenHandle Move(Transform& t, Vector3 to, float duration) {
  Transform* tr = &t;
  return VectorTween(
      tr, [tr] { return tr->position(); }, [tr](Vector3 v) { tr->SetPosition(v); }, to, duration);
}

TweenHandle LocalMove(Transform& t, Vector3 to, float duration) {
  Transform* tr = &t;
  return VectorTween(
      tr, [tr] { return tr->localPosition(); }, [tr](Vector3 v) { tr->SetLocalPosition(v); }, to,
      duration);
}

TweenHandle MoveAxis(Transform& t, int axis, float to, float duration) {
  Transform* tr = &t;
  // An axis outside 0 to 2 is clamped instead of indexing past the vector: 5 is taken as 2.
  int a = std::clamp(axis, 0, 2);
  return FloatTween(
      tr, [tr, a] { return tr->position()[a]; },
      [tr, a](float v) {
        // The other two coordinates are read fresh at each step, so tweens on different axes, with
        // their own eases and lengths, can run on one transform together.
        Vector3 p = tr->position();
        p[a] = v;
        tr->SetPosition(p);
      },
      to, duration);
}

TweenHandle LocalMoveAxis(Transform& t, int axis, float to, float duration) {
  Transform* tr = &t;
  int a = std::clamp(axis, 0, 2);
  return FloatTween(
      tr, [tr, a] { return tr->localPosition()[a]; },
      [tr, a](float v) {
        // Fresh reading again keeps the other two local coordinates as other tweens left them.
        Vector3 p = tr->localPosition();
        p[a] = v;
        tr->SetLocalPosition(p);
      },
      to, duration);
}

TweenHandle Rotate(Transform& t, Quaternion to, float duration) {
  return RotationTween(&t, false, to, duration);
}

TweenHandle LocalRotate(Transform& t, Quaternion to, float duration) {
  return RotationTween(&t, true, to, duration);
}

TweenHandle LocalRotateBy(Transform& t, Vector3 localAxis, float degrees, float duration) {
  Transform* tr = &t;
  auto s = NewState<FunctionState>(tr, duration);
  auto from = std::make_shared<Quaternion>();
  // The flag is ignored, as this turn is relative to the captured rotation in either case.
  s->capture = [from, tr](bool) { *from = tr->localRotation(); };
  s->apply = [from, tr, localAxis, degrees](float e) {
    // The angle is scaled instead of blending two orientations, so 720 degrees makes two full
    // turns where Slerp would take the shortest path and not move at all.
    tr->SetLocalRotation(*from * Quaternion::AngleAxis(degrees * e, localAxis));
  };
  return TweenHandle(s);
}

TweenHandle Scale(Transform& t, Vector3 to, float duration) {
  Transform* tr = &t;
  return VectorTween(
      tr, [tr] { return tr->localScale(); }, [tr](Vector3 v) { tr->SetLocalScale(v); }, to,
      duration);
}

TweenHandle Scale(Transform& t, float uniform, float duration) {
  return Scale(t, Vector3{uniform, uniform, uniform}, duration);
}

TweenHandle ScaleAxis(Transform& t, int axis, float to, float duration) {
  Transform* tr = &t;
  int a = std::clamp(axis, 0, 2);
  return FloatTween(
      tr, [tr, a] { return tr->localScale()[a]; },
      [tr, a](float v) {
        Vector3 s = tr->localScale();
        s[a] = v;
        tr->SetLocalScale(s);
      },
      to, duration);
}

namespace {

template <class T>
TweenHandle ColorField(T* obj, engine::Color to, float duration) {
  return ColorTween(
      obj, [obj] { return obj->color; }, [obj](engine::Color c) { obj->color = c; }, to, duration);
}

template <class T>
TweenHandle AlphaField(T* obj, float alpha, float duration) {
  // Changes the alpha alone and leaves red, green and blue to others.
  return FloatTween(
      obj, [obj] { return obj->color.a; }, [obj](float a) { obj->color.a = a; }, alpha, duration);
}

}  // namespace

TweenHandle Color(SpriteRenderer& r, engine::Color to, float duration) {
  return ColorField(&r, to, duration);
}
TweenHandle Fade(SpriteRenderer& r, float alpha, float duration) {
  return AlphaField(&r, alpha, duration);
}
TweenHandle Color(Image& i, engine::Color to, float duration) {
  return ColorField(&i, to, duration);
}
TweenHandle Fade(Image& i, float alpha, float duration) {
  return AlphaField(&i, alpha, duration);
}
TweenHandle Color(Text& t, engine::Color to, float duration) {
  return ColorField(&t, to, duration);
}
TweenHandle Fade(Text& t, float alpha, float duration) {
  return AlphaField(&t, alpha, duration);
}
TweenHandle Fade(UIGroup& g, float alpha, float duration) {
  UIGroup* group = &g;
  return FloatTween(
      group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
      duration);
}

TweenHandle MaterialColor(Material& m, const std::string& property, engine::Color to,
                          float duration) {
  Material* mat = &m;
  // `property` is copied into the lambdas, since the caller's string may be gone by the time they
  // run.
  return ColorTween(
      mat, [mat, property] { return mat->GetColor(property); },
      [mat, property](engine::Color c) { mat->SetColor(property, c); }, to, duration);
}

TweenHandle MaterialFade(Material& m, const std::string& property, float alpha, float duration) {
  Material* mat = &m;
  return FloatTween(
      mat, [mat, property] { return mat->GetColor(property).a; },
      [mat, property](float a) {
        // Read again at each step, so other changes to the red, green and blue survive the fade.
        engine::Color c = mat->GetColor(property);
        c.a = a;
        mat->SetColor(property, c);
      },
      alpha, duration);
}

TweenHandle MaterialFloat(Material& m, const std::string& property, float to, float duration) {
  Material* mat = &m;
  return FloatTween(
      mat, [mat, property] { return mat->GetFloat(property); },
      [mat, property](float v) { mat->SetFloat(property, v); }, to, duration);
}

TweenHandle OrthoSize(Camera& c, float to, float duration) {
  Camera* cam = &c;
  return FloatTween(
      cam, [cam] { return cam->orthographicSize; }, [cam](float v) { cam->orthographicSize = v; },
      to, duration);
}

TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
               const Object* target) {
  // Either function may be empty: without a setter the tween is a plain timer for its callbacks.
  // With no target it can be stopped through its handle or KillAll, not by object.
  return FloatTween(UserTarget(target), std::move(get), std::move(set), to, duration);
}
TweenHandle To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
               float duration, const Object* target) {
  return VectorTween(UserTarget(target), std::move(get), std::move(set), to, duration);
}
TweenHandle To(std::function<engine::Color()> get, std::function<void(engine::Color)> set,
               engine::Color to, float duration, const Object* target) {
  return ColorTween(UserTarget(target), std::move(get), std::move(set), to, duration);
}

TweenHandle PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato,
                          float elasticity) {
  return Punch(&t, Channel::POSITION, punch, duration, vibrato, elasticity);
}
TweenHandle PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(&t, Channel::SCALE, punch, duration, vibrato, elasticity);
}
TweenHandle PunchRotation(Transform& t, Vector3 punchDeg, float duration, int vibrato,
                          float elasticity) {
  return Punch(&t, Channel::ROTATION, punchDeg, duration, vibrato, elasticity);
}
TweenHandle ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato,
                          float randomness, bool fadeOut) {
  return Shake(&t, Channel::POSITION, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle ShakeRotation(Transform& t, float duration, Vector3 strengthDeg, int vibrato,
                          float randomness, bool fadeOut) {
  return Shake(&t, Channel::ROTATION, duration, strengthDeg, vibrato, randomness, fadeOut);
}
TweenHandle ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato,
                       float randomness, bool fadeOut) {
  return Shake(&t, Channel::SCALE, duration, strength, vibrato, randomness, fadeOut);
}

Sequence CreateSequence(const Object* target) {
  // The length starts at 0 and grows as items and intervals are added. A sequence left empty
  // finishes on its first pass and still calls its completion callback.
  auto s = NewState(UserTarget(target), 0);
  s->isSequence = true;
  s->ease = Ease::LINEAR;  // the children carry their own eases
  return Sequence(s);
}

TweenHandle Drive(const Object* target, std::unique_ptr<TweenDriver> driver) {
  // The empty handle returned here refers to no tween, so calls on it do nothing.
  if (!driver) return {};
  auto s = NewState(UserTarget(target), 0);
  s->driver = std::move(driver);
  s->loops = -1;  // no end of its own: the driver says when it is done
  s->ease = Ease::LINEAR;
  return TweenHandle(s);
}

int Kill(const Object* target, bool complete) {
  // Taken before any callback runs: callbacks may make or kill tweens of the same target.
  ListedTweens matches;
  Listed(target, matches);
  // A tween ended by an earlier callback in this loop is passed over by KillState, yet it still
  // counts in the returned number.
  for (size_t i = 0; i < matches.size(); ++i) KillState(matches[i], complete);
  return static_cast<int>(matches.size());
}

int Complete(const Object* target) {
  return Kill(target, true);
}

bool IsTweening(const Object* target) {
  if (!target) return false;
  // Paused and delayed tweens count as well; tweens inside a sequence do not.
  for (TweenState* s = TweenIndex::First(*target); s; s = TweenIndex::Next(*s, target))
    if (!Dead(*s) && !TargetGone(*s)) return true;
  return false;
}

void KillAll(bool complete) {
  if (complete) {
    for (auto& s : Snapshot()) {
      // Children are left to their sequence, which takes them to their end when it is completed
      // itself.
      if (s->active && !s->nested) KillState(s, true);
    }
  }
  // Without completing, nothing is called back: this also clears the world between runs,
  // when the callbacks' owners may already be gone.
  for (auto& s : R().tweens) {
    // When completing, this also stops, without callbacks, the tweens that the completion
    // callbacks have just made.
    s->active = false;
    EndChildren(*s);
  }
  // During a pass the list is left as it is, and the Compact at the end of that pass drops the
  // stopped tweens.
  if (R().updating == 0) R().tweens.clear();
}

int ActiveCount() {
  int n = 0;
  for (auto& s : R().tweens) {
    // A sequence counts as one, however many tweens it holds.
    if (s->active && !s->nested && !TargetGone(*s)) ++n;
  }
  return n;
}

void Update(float scaledDt, float unscaledDt) {
  auto& r = R();
  // A depth and not a flag, because a callback may call Update itself; the outermost pass does the
  // compacting.
  r.updating++;
  // Counted before stepping, so a clock restarted by a callback in this pass sees the new number
  // and waits for the next one.
  r.updates++;
  // Tweens made by callbacks during this pass start on the next one.
  for (auto& s : Snapshot()) Advance(s, s->ignoreTimeScale ? unscaledDt : scaledDt);
  r.updating--;
  if (r.updating == 0) Compact(r);
}

}  // namespace tween
}  // namespace engine
