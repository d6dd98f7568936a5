#include "engine/Routine.h"

#include <exception>
#include <memory>
#include <vector>

#include "engine/Internal.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneGraph.h"

namespace engine {

namespace {

// Waits shorter than this count as over, so 30 frames of 1/60 s make half a second.
constexpr float kTimeSlack = 1e-5f;

struct Entry {
  uint64_t id = 0;
  const Component* owner = nullptr;
  std::weak_ptr<const int> ownerLife;
  Routine::handle_type root;
  uint64_t firstTick = 0;  // the first UpdateRoutines pass that may resume it
  bool running = false;    // its frames are on the stack: destroy later
  bool stopped = false;
};

void DestroyChain(Routine::handle_type h);

struct Scheduler {
  std::vector<std::unique_ptr<Entry>> entries;  // start order
  uint64_t nextId = 1;
  uint64_t tick = 0;
  int updating = 0;
  std::vector<Entry*> stack;  // entries being driven right now (nested starts)
  // Routines still waiting when the world ends are freed with it.
  ~Scheduler() {
    for (auto& e : entries)
      if (e->root && !e->running) DestroyChain(e->root);
  }
};

Scheduler& S() {
  return World::Current().Module<Scheduler>(internal::ModuleId::ROUTINES);
}

bool CurrentStopped() {
  auto& s = S();
  return !s.stack.empty() && s.stack.back()->stopped;
}

// Destroys a routine and the nested routines it waits on, innermost first.
void DestroyChain(Routine::handle_type h) {
  if (!h) return;
  auto& w = h.promise().wait;
  if (w.kind == Routine::Wait::CHILD && w.child) {
    DestroyChain(w.child);
    w.child = {};
  }
  h.destroy();
}

// After a resume: a routine waiting on a nested routine that already ended goes on at once.
void Settle(Routine::handle_type h) {
  while (!h.done() && !CurrentStopped()) {
    auto& w = h.promise().wait;
    if (w.kind != Routine::Wait::CHILD) return;
    if (w.child && !w.child.done()) return;
    if (w.child) w.child.destroy();
    w.child = {};
    w.kind = Routine::Wait::NONE;
    h.resume();
  }
}

void ResumeAndSettle(Routine::handle_type h) {
  h.promise().wait.kind = Routine::Wait::NONE;
  h.promise().wait.predicate = nullptr;
  h.resume();
  Settle(h);
}

// One frame for a waiting routine; true once it has ended.
bool Tick(Routine::handle_type h, float scaledDt, float unscaledDt) {
  if (h.done()) return true;
  auto& w = h.promise().wait;
  switch (w.kind) {
    case Routine::Wait::NONE:
    case Routine::Wait::FRAME:
      break;
    case Routine::Wait::SECONDS:
      w.remaining -= scaledDt;
      if (w.remaining > kTimeSlack) return false;
      break;
    case Routine::Wait::SECONDS_REALTIME:
      w.remaining -= unscaledDt;
      if (w.remaining > kTimeSlack) return false;
      break;
    case Routine::Wait::UNTIL:
      if (w.predicate && !w.predicate()) return false;
      break;
    case Routine::Wait::CHILD:
      if (w.child && !Tick(w.child, scaledDt, unscaledDt)) return false;
      if (CurrentStopped()) return false;
      if (w.child) w.child.destroy();
      w.child = {};
      break;
  }
  ResumeAndSettle(h);
  return h.done();
}

bool OwnerAlive(const Entry& e) {
  return !e.ownerLife.expired();
}

void Compact() {
  auto& s = S();
  if (s.updating > 0 || !s.stack.empty()) return;
  std::erase_if(s.entries, [](const std::unique_ptr<Entry>& e) { return e->stopped; });
}

void Finish(Entry& e) {
  e.stopped = true;
  if (!e.running && e.root) {
    DestroyChain(e.root);
    e.root = {};
  }
}

struct DriveGuard {
  Entry& e;
  explicit DriveGuard(Entry& entry) : e(entry) {
    e.running = true;
    S().stack.push_back(&e);
  }
  ~DriveGuard() {
    S().stack.pop_back();
    e.running = false;
  }
};

Routine InvokeRoutine(float seconds, std::function<void()> action) {
  co_await WaitForSeconds{seconds};
  if (action) action();
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& ex) {
    Log::Error(std::string("routine ended by an exception: ") + ex.what());
  } catch (...) {
    Log::Error("routine ended by an exception");
  }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = {};
  wait.kind = Wait::SECONDS;
  wait.remaining = w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = {};
  wait.kind = Wait::SECONDS_REALTIME;
  wait.remaining = w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = {};
  wait.kind = Wait::FRAME;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = {};
  wait.kind = Wait::UNTIL;
  wait.predicate = std::move(w.predicate);
  return {};
}

// The nested routine runs at once up to its first wait; if it ends there, the caller goes
// on in the same frame (Settle, after this suspension).
std::suspend_always Routine::promise_type::await_transform(Routine&& child) {
  wait = {};
  wait.kind = Wait::CHILD;
  wait.child = child.release();
  if (wait.child && !CurrentStopped()) {
    wait.child.promise().parent = handle_type::from_promise(*this);
    wait.child.resume();
    Settle(wait.child);
  }
  return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) DestroyChain(handle_);
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) DestroyChain(handle_);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine.valid()) return {};
  auto& s = S();
  auto entry = std::make_unique<Entry>();
  Entry& e = *entry;
  e.id = s.nextId++;
  e.owner = this;
  e.ownerLife = lifeToken();
  e.root = routine.release();
  // Started during a frame: its first wait lasts at least until the next frame.
  e.firstTick = Runtime::inFrame() ? s.tick + 1 : s.tick;
  s.entries.push_back(std::move(entry));
  {
    DriveGuard guard(e);
    if (!e.stopped) ResumeAndSettle(e.root);
  }
  RoutineHandle handle{e.id};
  if (e.stopped || e.root.done()) Finish(e);
  Compact();
  return handle;
}

void Component::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  auto& entries = S().entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    Entry& e = *entries[i];
    if (e.id == handle.id && e.owner == this && !e.stopped) Finish(e);
  }
  Compact();
}

void Component::StopAllRoutines() {
  internal::StopRoutinesOf(this);
}

RoutineHandle Component::Invoke(float seconds, std::function<void()> action) {
  return StartRoutine(InvokeRoutine(seconds, std::move(action)));
}

namespace internal {

void UpdateRoutines(float scaledDt, float unscaledDt) {
  auto& s = S();
  s.updating++;
  // Routines started during this pass are appended and wait for the next frame.
  for (size_t i = 0; i < s.entries.size(); ++i) {
    Entry* e = s.entries[i].get();
    if (e->stopped || e->firstTick > s.tick) continue;
    if (!OwnerAlive(*e)) {
      Finish(*e);
      continue;
    }
    bool done;
    {
      DriveGuard guard(*e);
      done = Tick(e->root, scaledDt, unscaledDt);
    }
    if (done || e->stopped) Finish(*e);
  }
  s.tick++;
  s.updating--;
  Compact();
}

void StopRoutinesOf(const Component* owner) {
  // By index: a routine's locals may start routines while being destroyed.
  auto& entries = S().entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    Entry& e = *entries[i];
    if (e.owner == owner && !e.stopped) Finish(e);
  }
  Compact();
}

void ResetRoutines() {
  auto& s = S();
  for (size_t i = 0; i < s.entries.size(); ++i) Finish(*s.entries[i]);
  Compact();
  s.tick = 0;
}

}  // namespace internal
}  // namespace engine
