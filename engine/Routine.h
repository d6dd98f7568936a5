// Timed routines: coroutines owned by a component.
//
//   engine::Routine Blink() {
//     co_await engine::WaitForSeconds{0.2f};   // scaled time; pauses at time scale 0
//     co_await engine::NextFrame{};
//     co_await engine::WaitUntil{[this] { return ready; }};
//     co_await OtherRoutine();                 // runs a nested routine to its end
//   }
//   handle = StartRoutine(Blink());
//
// A routine runs synchronously up to its first wait when started. Waiting routines resume
// once per frame after the components' Update, in start order. A routine ends when it
// returns, when it is stopped by handle, or when its component is destroyed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

struct WaitForSeconds {
  float seconds = 0;
};
struct WaitForSecondsRealtime {
  float seconds = 0;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type;
  using handle_type = std::coroutine_handle<promise_type>;

  // What the routine waits for before it may resume.
  struct Wait {
    enum Kind { NONE, SECONDS, SECONDS_REALTIME, FRAME, UNTIL, CHILD } kind = NONE;
    float remaining = 0;
    std::function<bool()> predicate;
    handle_type child;
  };

  struct promise_type {
    Wait wait;
    handle_type parent;
    Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(Routine&& child);
  };

  Routine() = default;
  explicit Routine(handle_type h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  handle_type release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  handle_type handle_;
};

// Identifies one started routine; a default handle is "none".
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
