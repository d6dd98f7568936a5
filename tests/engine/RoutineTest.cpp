/*
 * Checks when coroutine routines run, wait, nest and end. Each routine writes to a log that the
 * test owns, and the test moves time on by stepping the runtime, then compares the whole log, so
 * both the order and the frame of each step are pinned. Starting a routine runs it at once up to
 * its first wait; after that, frames resume it. Several tests watch for the destruction of the
 * coroutine frame itself, through a flag set by a local object inside it, because a routine that
 * merely stops being resumed would leak.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/SceneGraph.h"
#include "engine/Time.h"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::Runtime;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;
using Log = std::vector<std::string>;

// Adds nothing to Component; it is there to own routines.
class Host : public engine::Component {};

// Sets its flag when the routine's frame is destroyed.
struct Sentinel {
  // Shared with the test, so the flag can still be read after the coroutine frame is gone.
  std::shared_ptr<bool> destroyed;
  ~Sentinel() {
    if (destroyed) *destroyed = true;
  }
};

// The name is taken by value so that it lives in the coroutine frame; a reference could dangle
// after the first wait. The log is only pointed to and must outlive the routine. With frames = 2
// it writes 0, 1 and 2.
Routine Steps(Log* log, std::string name, int frames) {
  log->push_back(name + "0");
  for (int i = 1; i <= frames; ++i) {
    co_await NextFrame{};
    log->push_back(name + std::to_string(i));
  }
}

Routine Timed(Log* log, float seconds, bool realtime) {
  log->push_back("start");
  if (realtime)
    co_await WaitForSecondsRealtime{seconds};
  else
    co_await WaitForSeconds{seconds};
  log->push_back("end");
}

// Takes a pointer because the flag is read again on later frames, when the test may have changed
// it.
Routine Until(Log* log, const bool* flag) {
  co_await WaitUntil{[flag] { return *flag; }};
  log->push_back("ready");
}

Routine Child(Log* log, bool waits) {
  log->push_back("child-in");
  // Without this wait the routine runs to its end in one go, which is the case where the caller
  // must not lose a frame.
  if (waits) co_await NextFrame{};
  log->push_back("child-out");
}

Routine Parent(Log* log, bool childWaits) {
  log->push_back("parent-in");
  co_await Child(log, childWaits);
  log->push_back("parent-out");
}

Routine Guarded(Log* log, std::shared_ptr<bool> destroyed) {
  // The loop never ends by itself, so this local is destroyed only when the routine is ended from
  // outside.
  Sentinel s{destroyed};
  for (;;) {
    co_await NextFrame{};
    log->push_back("tick");
  }
}

Routine Starter(Host* host, Log* log) {
  co_await NextFrame{};
  log->push_back("starter");
  host->StartRoutine(Steps(log, "inner", 1));
  log->push_back("starter-after");
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Runtime::Reset();
    host = engine::GameObject::Create("host")->AddComponent<Host>();
  }
  Host* host = nullptr;
  Log log;
};

TEST_F(RoutineTest, RunsToFirstWaitWhenStartedThenOncePerFrameInStartOrder) {
  host->StartRoutine(Steps(&log, "a", 2));
  host->StartRoutine(Steps(&log, "b", 2));
  EXPECT_EQ(log, (Log{"a0", "b0"}));
  Runtime::Step();
  EXPECT_EQ(log, (Log{"a0", "b0", "a1", "b1"}));
  // Two frames more than the routines need: finished ones must stay quiet.
  Runtime::StepFrames(3);
  EXPECT_EQ(log, (Log{"a0", "b0", "a1", "b1", "a2", "b2"}));
}

TEST_F(RoutineTest, WaitForSecondsEndsOnTheFrameTheTimeIsReached) {
  host->StartRoutine(Timed(&log, 0.5f, false));
  // A wait of 0.5 s ends on frame 30, which fits steps of 1/60 s: 30 / 60 = 0.5. After 29 frames
  // it must still be waiting.
  Runtime::StepFrames(29);
  EXPECT_EQ(log, (Log{"start"}));
  Runtime::Step();
  EXPECT_EQ(log, (Log{"start", "end"}));
}

TEST_F(RoutineTest, TimeScaleZeroPausesScaledWaitsOnly) {
  Log real;
  host->StartRoutine(Timed(&log, 0.25f, false));
  host->StartRoutine(Timed(&real, 0.25f, true));
  engine::Time::SetTimeScale(0);
  // Steps real time, so the realtime wait of 0.25 s ends while scaled time stands still.
  Runtime::StepSeconds(1);
  EXPECT_EQ(log, (Log{"start"}));
  EXPECT_EQ(real, (Log{"start", "end"}));
  engine::Time::SetTimeScale(1);
  // The scaled wait gained nothing during the pause and needs its full 0.25 s now.
  Runtime::StepSeconds(0.25f);
  EXPECT_EQ(log, (Log{"start", "end"}));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
  bool ready = false;
  host->StartRoutine(Until(&log, &ready));
  Runtime::StepFrames(5);
  EXPECT_TRUE(log.empty());
  ready = true;
  Runtime::Step();
  EXPECT_EQ(log, (Log{"ready"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
  host->StartRoutine(Parent(&log, true));
  EXPECT_EQ(log, (Log{"parent-in", "child-in"}));
  // A single frame ends the child and also carries the caller on to its own end.
  Runtime::Step();
  EXPECT_EQ(log, (Log{"parent-in", "child-in", "child-out", "parent-out"}));

  // A nested routine that never waits does not cost the caller a frame.
  log.clear();
  host->StartRoutine(Parent(&log, false));
  EXPECT_EQ(log, (Log{"parent-in", "child-in", "child-out", "parent-out"}));
}

TEST_F(RoutineTest, StopByHandleEndsOnlyThatRoutineAndDestroysIt) {
  auto destroyed = std::make_shared<bool>(false);
  Log other;
  auto h = host->StartRoutine(Guarded(&log, destroyed));
  host->StartRoutine(Steps(&other, "o", 3));
  EXPECT_TRUE(h);
  Runtime::Step();
  host->StopRoutine(h);
  // The frame is destroyed within the stop call, with no step in between.
  EXPECT_TRUE(*destroyed);
  Runtime::StepFrames(3);
  EXPECT_EQ(log, (Log{"tick"}));
  // One entry at the start and three from the four frames stepped; stopping the first routine did
  // not touch this one.
  EXPECT_EQ(other.size(), 4u);
  host->StopRoutine(h);  // stopping twice does nothing
}

Routine StopsItself(Host* host, engine::RoutineHandle* self, Log* log) {
  co_await NextFrame{};
  log->push_back("stopping");
  // The routine is running, so its frame cannot be destroyed here. It goes on to its next wait and
  // ends there. The handle is read through a pointer because it exists only once StartRoutine has
  // returned, which is before this line is reached.
  host->StopRoutine(*self);
  log->push_back("still running until the wait");
  co_await NextFrame{};
  log->push_back("never");
}

TEST_F(RoutineTest, RoutineMayStopItself) {
  engine::RoutineHandle self;
  self = host->StartRoutine(StopsItself(host, &self, &log));
  Runtime::StepFrames(3);
  EXPECT_EQ(log, (Log{"stopping", "still running until the wait"}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponent) {
  auto destroyed = std::make_shared<bool>(false);
  host->StartRoutine(Guarded(&log, destroyed));
  Runtime::Step();
  engine::Destroy(&host->gameObject());
  Runtime::Step();  // the destroy lands at the end of this frame
  // Counted only after the frame in which the destroy lands, so the test does not depend on
  // whether the routine still ticks in that frame.
  size_t ticks = log.size();
  Runtime::StepFrames(3);
  EXPECT_EQ(log.size(), ticks);
  EXPECT_TRUE(*destroyed);
}

Routine DestroysOther(engine::GameObject* other) {
  co_await NextFrame{};
  engine::DestroyImmediate(other);
}

TEST_F(RoutineTest, OwnerDestroyedEarlierInTheSameFrameIsNotResumed) {
  auto* victim = engine::GameObject::Create("victim")->AddComponent<Host>();
  auto destroyed = std::make_shared<bool>(false);
  // Must start before the victim's routine: routines resume in start order, so the owner is
  // destroyed just before its own routine would have its turn in the same frame.
  host->StartRoutine(DestroysOther(&victim->gameObject()));
  victim->StartRoutine(Guarded(&log, destroyed));
  Runtime::StepFrames(2);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(*destroyed);
}

Routine DestroysOwner(Log* log, engine::GameObject* owner) {
  log->push_back("child");
  engine::DestroyImmediate(owner);
  // The body waits for nothing, so this is what makes the function a coroutine.
  co_return;
}

Routine AwaitsOwnerDestruction(Log* log, engine::GameObject* owner) {
  co_await NextFrame{};
  // The owner dies while this routine is waiting on the nested one. When the child finishes, the
  // caller must not be resumed.
  co_await DestroysOwner(log, owner);
  log->push_back("parent after its owner is gone");
}

TEST_F(RoutineTest, OwnerDestroyedInsideANestedRoutineEndsTheCaller) {
  host->StartRoutine(AwaitsOwnerDestruction(&log, &host->gameObject()));
  Runtime::StepFrames(3);
  EXPECT_EQ(log, (Log{"child"}));
}

TEST_F(RoutineTest, RoutineStartedByARoutineWaitsForTheNextFrame) {
  host->StartRoutine(Starter(host, &log));
  Runtime::Step();
  // The inner routine runs to its first wait inside the StartRoutine call, so its entry falls
  // between the starter's two. It gets no second turn in the frame that started it.
  EXPECT_EQ(log, (Log{"starter", "inner0", "starter-after"}));
  Runtime::Step();
  EXPECT_EQ(log, (Log{"starter", "inner0", "starter-after", "inner1"}));
}

TEST_F(RoutineTest, StopAllRoutinesAndReset) {
  auto a = std::make_shared<bool>(false);
  auto b = std::make_shared<bool>(false);
  host->StartRoutine(Guarded(&log, a));
  host->StopAllRoutines();
  EXPECT_TRUE(*a);
  host->StartRoutine(Guarded(&log, b));
  // A reset destroys waiting routines as well, not only the objects that own them.
  Runtime::Reset();
  EXPECT_TRUE(*b);
  EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, InvokeRunsAfterScaledSecondsUnlessTheComponentIsGone) {
  int calls = 0;
  host->Invoke(0.5f, [&] { ++calls; });
  Runtime::StepFrames(29);
  EXPECT_EQ(calls, 0);
  Runtime::Step();
  EXPECT_EQ(calls, 1);

  host->Invoke(0.1f, [&] { ++calls; });
  // The call is still pending and has to go with its component. The full second stepped next is
  // well past its 0.1 s, so calls stays at 1.
  engine::DestroyImmediate(&host->gameObject());
  Runtime::StepSeconds(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
