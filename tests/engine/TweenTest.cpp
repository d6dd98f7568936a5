/*
 * Drives tweens frame by frame on a fixed clock and checks the values, callbacks and live-tween
 * counts that result. The fixture gives a test a fresh runtime with one cube; the test starts
 * tweens on it, steps the runtime and compares positions with hand-computed points on the curve.
 * Where not told otherwise a frame lasts 1/60 s, so 30 frames are half of a one-second move. Later
 * tests plug in ClockDriver, a hand-written driver that must keep pace with built-in tweens to the
 * last bit. Tweens live in the runtime, so nothing moves until it is stepped or a tween is
 * completed by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneGraph.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Runtime;
using engine::Vector3;
namespace tween = engine::tween;
using Log = std::vector<std::string>;

// Slack for values caught in mid-flight, where frame times add up with rounding. End values are
// mostly compared exactly, because a finished tween must land on its end and not merely near it.
constexpr float kTol = 1e-4f;

class TweenTest : public ::testing::Test {
 protected:
  // The reset comes first because it ends the objects of the previous run; go and tr must then be
  // taken anew. The loop test calls this again by hand for the same reason.
  void SetUp() override {
    Runtime::Reset();
    go = engine::GameObject::Create("cube");
    tr = &go->transform();
  }
  float X() const { return tr->localPosition().x; }
  // Linear move of x from 0 to 10 over one second.
  engine::TweenHandle MoveX(float duration = 1) {
    // The ease is set explicitly because the default one is curved; with a linear ease x is simply
    // 10 times the elapsed share of the duration.
    return tween::LocalMove(*tr, {10, 0, 0}, duration).SetEase(Ease::LINEAR);
  }
  engine::GameObject* go = nullptr;
  engine::Transform* tr = nullptr;
  Log log;
};

struct EaseCase {
  Ease ease;
  // Expected eased value at progress 0.5. It may lie outside 0 to 1 for the elastic and back
  // curves.
  float half;
};

TEST(EaseTest, EndsAtZeroAndOneAndPassesTheMidpointOfItsCurve) {
  // An OUT curve mirrors its IN curve, so their midpoints add up to 1: 0.25 and 0.75 for the
  // quads, -0.015625 and 1.015625 for the elastics. The IN_OUT curves meet in the middle at 0.5.
  const EaseCase cases[] = {
      {Ease::LINEAR, 0.5f},         {Ease::IN_SINE, 0.2928932f},    {Ease::OUT_SINE, 0.7071068f},
      {Ease::IN_OUT_SINE, 0.5f},    {Ease::IN_QUAD, 0.25f},         {Ease::OUT_QUAD, 0.75f},
      {Ease::IN_OUT_QUAD, 0.5f},    {Ease::IN_CUBIC, 0.125f},       {Ease::OUT_CUBIC, 0.875f},
      {Ease::IN_OUT_CUBIC, 0.5f},   {Ease::IN_QUART, 0.0625f},      {Ease::OUT_QUART, 0.9375f},
      {Ease::IN_OUT_QUART, 0.5f},   {Ease::IN_QUINT, 0.03125f},     {Ease::OUT_QUINT, 0.96875f},
      {Ease::IN_OUT_QUINT, 0.5f},   {Ease::IN_EXPO, 0.03125f},      {Ease::OUT_EXPO, 0.96875f},
      {Ease::IN_OUT_EXPO, 0.5f},    {Ease::IN_CIRC, 0.1339746f},    {Ease::OUT_CIRC, 0.8660254f},
      {Ease::IN_OUT_CIRC, 0.5f},    {Ease::IN_ELASTIC, -0.015625f}, {Ease::OUT_ELASTIC, 1.015625f},
      {Ease::IN_OUT_ELASTIC, 0.5f}, {Ease::IN_BACK, -0.0876975f},   {Ease::OUT_BACK, 1.0876975f},
      {Ease::IN_OUT_BACK, 0.5f},    {Ease::IN_BOUNCE, 0.234375f},   {Ease::OUT_BOUNCE, 0.765625f},
      {Ease::IN_OUT_BOUNCE, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The ends are compared exactly, without tolerance: ClockDriver below tests for e == 1 and e
    // == 0 to snap to its end values, which a nearly right result would miss.
    EXPECT_EQ(engine::EvaluateEase(c.ease, 0), 0.0f);
    EXPECT_EQ(engine::EvaluateEase(c.ease, 1), 1.0f);
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.5f), c.half, 1e-5f);
  }
}

TEST_F(TweenTest, MovesOverItsDurationThenCompletesOnce) {
  int completes = 0, kills = 0;
  // OnKill also fires after a natural completion, so one full run must raise both counters once.
  MoveX().OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  EXPECT_TRUE(tween::IsTweening(tr));
  Runtime::StepFrames(30);
  EXPECT_NEAR(X(), 5, kTol);
  Runtime::StepFrames(30);
  EXPECT_EQ(X(), 10);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(tween::IsTweening(tr));
  // Further frames after the end would show a tween that is still listed and completes a second
  // time.
  Runtime::StepFrames(5);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  tween::LocalMove(*tr, {10, 0, 0}, 1);
  Runtime::StepFrames(30);
  // At half time the quadratic ease-out gives 1 - 0.5 * 0.5 = 0.75, hence 7.5 of 10; a linear
  // default would give 5.
  EXPECT_NEAR(X(), 7.5f, kTol);
}

TEST_F(TweenTest, OvershootingEasesGoPastBothEnds) {
  tween::LocalMove(*tr, {10, 0, 0}, 1).SetEase(Ease::IN_BACK);
  Runtime::StepSeconds(0.25f);
  EXPECT_NEAR(X(), 10 * engine::EvaluateEase(Ease::IN_BACK, 0.25f), 1e-3f);
  EXPECT_LT(X(), 0);
  // Kill leaves x where it is, a little below 0, and the next move takes that as its start.
  // Without the kill both tweens would write x in the same frames.
  tween::Kill(tr);
  tween::LocalMove(*tr, {10, 0, 0}, 1).SetEase(Ease::OUT_BACK);
  Runtime::StepSeconds(0.75f);
  EXPECT_GT(X(), 10);
}

TEST_F(TweenTest, StartValueIsTakenAfterTheDelay) {
  // Half a second of delay is 30 frames. The first 15 leave x alone, the next 15 use up the delay,
  // and the last 30 run half of the move from 4 to 10: 4 + 6 * 0.5 = 7.
  MoveX().SetDelay(0.5f);
  Runtime::StepFrames(15);
  EXPECT_EQ(X(), 0);
  tr->SetLocalPosition({4, 0, 0});  // moved by something else before the tween starts
  Runtime::StepFrames(15 + 30);
  EXPECT_NEAR(X(), 7, kTol);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdate) {
  bool done = false;
  MoveX(0).OnComplete([&] { done = true; });
  // Creating the tween must not write the value, even with no duration to wait for; the first step
  // does it and raises the callback.
  EXPECT_EQ(X(), 0);
  Runtime::Step();
  EXPECT_TRUE(done);
  EXPECT_EQ(X(), 10);
}

struct LoopCase {
  // Number of passes, with -1 for a tween that repeats without end.
  int loops;
  LoopType type;
  float seconds;
  // Expected x after the given seconds, and below it whether the handle is still active then.
  float x;
  bool active;
};

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  // A YOYO pass with an odd index runs backwards: at 1.25 s the second pass is a quarter done, so
  // x is 10 - 2.5 = 7.5. Two passes therefore end at 0 and three at 10. RESTART jumps back to 0,
  // so 10.25 s shows 2.5.
  const LoopCase cases[] = {
      {2, LoopType::RESTART, 1.5f, 5, true},       {2, LoopType::RESTART, 2, 10, false},
      {2, LoopType::YOYO, 1.25f, 7.5f, true},      {2, LoopType::YOYO, 2, 0, false},
      {3, LoopType::YOYO, 3, 10, false},           {-1, LoopType::YOYO, 10.5f, 5, true},
      {-1, LoopType::RESTART, 10.25f, 2.5f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loops << " loops, " << c.seconds << " s");
    // The test framework runs SetUp once per test, not per case. Without this call a case would
    // start from the x, and beside the endless tweens, of the one before.
    SetUp();
    auto h = MoveX().SetLoops(c.loops, c.type);
    Runtime::StepSeconds(c.seconds);
    // Wider than kTol because the longest case sums more than 600 frame times before the check.
    EXPECT_NEAR(X(), c.x, 0.02f);
    EXPECT_EQ(h.IsActive(), c.active);
  }
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
  int completes = 0, kills = 0;
  MoveX().OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Runtime::StepFrames(30);
  // Kill returns how many tweens it stopped. Without the second argument x stays at its current
  // value and OnComplete is not raised, while OnKill is.
  EXPECT_EQ(tween::Kill(tr), 1);
  float stopped = X();
  Runtime::StepFrames(60);
  EXPECT_EQ(X(), stopped);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);

  // This move starts from the x of 5 left by the kill above.
  MoveX().OnComplete([&] { ++completes; });
  tween::LocalMoveAxis(*tr, 1, 3, 1).SetDelay(5);  // not started yet: jumps to its end too
  Runtime::StepFrames(10);
  EXPECT_EQ(tween::Kill(go, true), 2);  // an object stands for its transform
  EXPECT_EQ(tr->localPosition(), (Vector3{10, 3, 0}));
  EXPECT_EQ(completes, 1);
  // Tweens ended by the previous kill must not be counted again, although no frame has passed
  // since.
  EXPECT_EQ(tween::Kill(tr), 0);
}

TEST_F(TweenTest, KillByObjectStopsItsOwnAndItsTransformsTweensInCreationOrder) {
  float value = 0;
  // Builds a callback that logs the given tag. The tag is captured by value because the callback
  // outlives this call; the log belongs to the fixture.
  auto order = [&](const char* what) { return [this, what] { log.push_back(what); }; };
  tween::To([&] { return value; }, [&](float v) { value = v; }, 1, 1, go).OnComplete(order("a"));
  MoveX().OnComplete(order("b"));
  // A plain target that is a transform is its object's too.
  tween::To([&] { return value; }, [&](float v) { value = v; }, 2, 1, tr).OnComplete(order("c"));
  // The target of this fade is the sprite component, not the object or its transform, so killing
  // by object must pass it over and "other" must stay out of the log.
  tween::Fade(*go->AddComponent<engine::SpriteRenderer>(), 0, 1).OnComplete(order("other"));
  EXPECT_TRUE(tween::IsTweening(go));
  EXPECT_EQ(tween::Kill(go, true), 3);
  EXPECT_EQ(log, (Log{"a", "b", "c"}));
  EXPECT_FALSE(tween::IsTweening(go));
  EXPECT_FALSE(tween::IsTweening(tr));
  EXPECT_EQ(tween::ActiveCount(), 1);  // the sprite's fade is its own target's
  EXPECT_EQ(tween::Kill(go), 0);
}

TEST_F(TweenTest, KillByTargetReachesEveryTweenOfABusyTarget) {
  // More tweens on one target than a kill usually meets; each completes once, in order.
  std::vector<int> done;
  for (int i = 0; i < 20; ++i)
    tween::LocalMoveAxis(*tr, i % 3, static_cast<float>(i), 1).OnComplete([&done, i] {
      // The index is captured by value, since the loop variable has moved on by the time the kill
      // raises the callbacks.
      done.push_back(i);
    });
  EXPECT_EQ(tween::Kill(tr, true), 20);
  ASSERT_EQ(done.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(done[static_cast<size_t>(i)], i);
  // Tweens are completed in creation order, so the last one written to an axis wins: 18 is the
  // last index with remainder 0, 19 with remainder 1 and 17 with remainder 2.
  EXPECT_EQ(tr->localPosition(), (Vector3{18, 19, 17}));
  EXPECT_FALSE(tween::IsTweening(tr));
  EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillingMakesRoomForTweensStartedByTheKilledOnesCallbacks) {
  // Completing a tween may start the next one on the same target (the game's loops do).
  MoveX().OnComplete([this] { tween::LocalMoveAxis(*tr, 1, 5, 1).SetEase(Ease::LINEAR); });
  // The callback adds a tween to the same target while the kill is still at work. The newcomer
  // must be neither counted nor stopped, or a chain of tweens would break at its first link.
  EXPECT_EQ(tween::Kill(tr, true), 1);
  EXPECT_EQ(X(), 10);
  EXPECT_TRUE(tween::IsTweening(tr));
  Runtime::StepSeconds(1.1f);
  EXPECT_EQ(tr->localPosition().y, 5);
  // Repeated stop-and-restart within one frame, as a full check does on every tile.
  for (int i = 0; i < 50; ++i) {
    // On the first pass the y move has already run out, so nothing is left to kill. Each later
    // pass finds just the scale tween started by the pass before.
    EXPECT_EQ(tween::Kill(go), i == 0 ? 0 : 1);
    tween::Scale(*tr, 2, 0.5f);
  }
  // Of the 50 scale tweens, 49 were killed with no frame in between; killed tweens must drop out
  // of the count at once.
  EXPECT_EQ(tween::ActiveCount(), 1);
  Runtime::StepSeconds(0.6f);
  EXPECT_EQ(tr->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, TargetsMayGoWhileTheirTweensAreListed) {
  auto* child = engine::GameObject::Create("child", tr);
  auto* other = engine::GameObject::Create("other");
  tween::LocalMove(child->transform(), {1, 0, 0}, 1);
  tween::Scale(child->transform(), 3, 1);
  MoveX();
  tween::LocalMove(other->transform(), {1, 0, 0}, 1);
  engine::DestroyImmediate(child);  // its tweens stay in the list until the next frame
  // Counts only the cube's own move. The child hung below this transform, but its tweens were
  // aimed at another object, one that no longer exists.
  EXPECT_EQ(tween::Kill(go), 1);
  EXPECT_EQ(tween::Kill(&other->transform()), 1);
  // The cube's and the other object's moves were just killed, so this step has only to clear out
  // the two tweens of the destroyed child.
  Runtime::Step();
  EXPECT_EQ(tween::ActiveCount(), 0);
  tween::LocalMove(other->transform(), {2, 0, 0}, 1);
  engine::DestroyImmediate(other);
  // No step separates this from the destruction, so KillAll meets a listed tween whose target is
  // already gone.
  tween::KillAll();
  EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CompleteJumpsToTheEndOfTheLastLoop) {
  bool done = false;
  // Two YOYO loops end where they began, so completing must put x at 0 and not at the move's
  // target of 10.
  auto h = MoveX().SetLoops(2, LoopType::YOYO).OnComplete([&] { done = true; });
  Runtime::StepFrames(10);
  h.Complete();
  EXPECT_EQ(X(), 0);
  EXPECT_TRUE(done);
  EXPECT_FALSE(h.IsActive());
  h.Complete();  // finished handles do nothing
}

TEST_F(TweenTest, PausedTweenHoldsItsPlace) {
  auto h = MoveX();
  Runtime::StepSeconds(0.25f);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  Runtime::StepSeconds(1);
  // The paused second does not count: x keeps the 2.5 of the first quarter, and the remaining 0.75
  // s after Play finish the move.
  EXPECT_NEAR(X(), 2.5f, kTol);
  h.Play();
  Runtime::StepSeconds(0.75f);
  EXPECT_EQ(X(), 10);
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart) {
  tr->SetLocalPosition({2, 0, 0});
  // The given 10 becomes an offset from the x of 2 found at the start, so the move ends at 12.
  MoveX().SetRelative();
  Runtime::StepSeconds(1);
  EXPECT_EQ(X(), 12);
}

TEST_F(TweenTest, TimeScaleZeroPausesScaledTweensOnly) {
  auto* other = &engine::GameObject::Create("other")->transform();
  MoveX();
  // SetUpdate(true) puts this tween on unscaled time, so it gets half-way while the cube's tween
  // stands still at time scale 0.
  tween::LocalMove(*other, {10, 0, 0}, 1).SetEase(Ease::LINEAR).SetUpdate(true);
  engine::Time::SetTimeScale(0);
  Runtime::StepSeconds(0.5f);
  EXPECT_EQ(X(), 0);
  EXPECT_NEAR(other->localPosition().x, 5, kTol);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
  int callbacks = 0;
  MoveX().OnComplete([&] { ++callbacks; }).OnUpdate([&] { ++callbacks; }).OnKill([&] {
    ++callbacks;
  });
  Runtime::Step();
  // The step above has already raised OnUpdate. Clearing the counter leaves only calls made after
  // the destruction, of which there must be none, not even OnKill.
  callbacks = 0;
  engine::DestroyImmediate(go);
  Runtime::StepSeconds(2);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
  auto* other = &engine::GameObject::Create("other")->transform();
  int otherCompletes = 0;
  engine::TweenHandle followUp;
  tween::LocalMove(*other, {0, 1, 0}, 1).OnComplete([&] { ++otherCompletes; });
  // This completes at about 0.5 s, in the middle of an update. It kills the tween listed before
  // it, due at 1 s, and starts a follow-up that takes x back to 0 by about 1 s, inside the 1.1 s
  // stepped below.
  MoveX(0.5f).OnComplete([&] {
    log.push_back("first");
    tween::Kill(other);
    followUp = tween::LocalMove(*tr, {0, 0, 0}, 0.5f).OnComplete([&] { log.push_back("second"); });
  });
  // Kills itself from its own update.
  engine::TweenHandle self;
  // The handle is captured by reference because it is assigned only once the tween exists;
  // OnUpdate first runs in a later step, when the handle is filled in.
  self = tween::To([] { return 0.0f; }, [](float) {}, 1, 1).OnUpdate([&] { self.Kill(); });
  Runtime::StepSeconds(1.1f);
  EXPECT_EQ(log, (Log{"first", "second"}));
  EXPECT_EQ(otherCompletes, 0);
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllFromACallbackIsSafe) {
  auto* other = &engine::GameObject::Create("other")->transform();
  // The whole list is emptied while the runtime is walking through it. The other tween has done
  // about a tenth of its way by then, so its x stays below 1.
  MoveX(0.1f).OnComplete([] { tween::KillAll(); });
  tween::LocalMove(*other, {1, 0, 0}, 1);
  Runtime::StepSeconds(0.5f);
  EXPECT_EQ(tween::ActiveCount(), 0);
  EXPECT_LT(other->localPosition().x, 1);
}

TEST_F(TweenTest, SequencePlaysChildrenInOrderWithCallbacks) {
  auto seq = tween::CreateSequence(go);
  // Timeline: x moves from 0 to 1 s, "between" falls at 1 s, y moves from 1 to 2 s with the z
  // scale joined from 1 to 1.5 s, the interval lasts until 2.5 s, and "end" follows there.
  seq.Append(MoveX().OnComplete([&] { log.push_back("x done"); }))
      .AppendCallback([&] { log.push_back("between"); })
      .Append(tween::LocalMoveAxis(*tr, 1, 4, 1).SetEase(Ease::LINEAR))
      .Join(tween::ScaleAxis(*tr, 2, 3, 0.5f).SetEase(Ease::LINEAR))
      .AppendInterval(0.5f)
      .AppendCallback([&] { log.push_back("end"); })
      .OnComplete([&] { log.push_back("complete"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
  EXPECT_EQ(tween::ActiveCount(), 1);  // children run only inside the sequence

  Runtime::StepSeconds(0.5f);
  EXPECT_NEAR(X(), 5, kTol);
  EXPECT_EQ(tr->localPosition().y, 0);
  // Now at 1.25 s: y is a quarter of the way to 4, so 1, and the scale is half-way from 1 to 3, so
  // 2.
  Runtime::StepSeconds(0.75f);
  EXPECT_EQ(X(), 10);
  EXPECT_NEAR(tr->localPosition().y, 1, kTol);
  EXPECT_NEAR(tr->localScale().z, 2, kTol);  // joined: started with the second move
  EXPECT_EQ(log, (Log{"x done", "between"}));
  Runtime::StepSeconds(1.25f);
  EXPECT_EQ(tr->localPosition().y, 4);
  EXPECT_EQ(log, (Log{"x done", "between", "end", "complete"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, RestartedSequenceReplaysEveryLoopToItsEnd) {
  int calls = 0;
  auto seq = tween::CreateSequence();
  seq.AppendInterval(0.5f).AppendCallback([&] { ++calls; }).SetLoops(3);
  // The callback sits at the very end of a 0.5 s loop. The frame from 0.4 to 0.6 s crosses the
  // first end and enters the next loop, and must still raise it; likewise the one from 1.4 to 1.6
  // s for the third.
  Runtime::StepSeconds(1.6f, 0.2f);  // frames that jump over each loop's end
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceInsertAndPrependInterval) {
  auto seq = tween::CreateSequence();
  // Prepending shifts what is already there by 0.5 s: the callback moves from 0.25 to 0.75 s and
  // the move from 1 to 1.5 s, which makes the total 2 s. At 1.75 s x is therefore half-way.
  seq.Insert(1, MoveX(0.5f))
      .InsertCallback(0.25f, [&] { log.push_back("early"); })
      .PrependInterval(0.5f);
  EXPECT_FLOAT_EQ(seq.Duration(), 2);
  Runtime::StepSeconds(0.5f);
  EXPECT_TRUE(log.empty());
  Runtime::StepSeconds(0.5f);
  EXPECT_EQ(log, (Log{"early"}));
  EXPECT_EQ(X(), 0);
  Runtime::StepSeconds(0.75f);
  EXPECT_NEAR(X(), 5, kTol);
}

TEST_F(TweenTest, SequenceKilledByItsOwnCallbackStopsThere) {
  auto seq = tween::CreateSequence(go);
  seq.AppendCallback([&] {
       log.push_back("a");
       // The sequence has go as its target, so this kills the sequence that is raising the
       // callback. The second callback is due at the same moment and must still be dropped.
       tween::Kill(go);
     })
      .AppendCallback([&] { log.push_back("b"); })
      .Append(MoveX());
  Runtime::StepSeconds(2);
  EXPECT_EQ(log, (Log{"a"}));
  EXPECT_EQ(X(), 0);
}

TEST_F(TweenTest, SequenceSkipsAChildWhoseTargetIsGone) {
  auto* doomed = engine::GameObject::Create("doomed");
  bool done = false;
  auto seq = tween::CreateSequence();
  seq.Append(tween::LocalMove(doomed->transform(), {1, 0, 0}, 0.5f)).Append(MoveX(0.5f));
  seq.OnComplete([&] { done = true; });
  Runtime::StepSeconds(0.25f);
  // The first child is half done here. Its slot still takes its full 0.5 s, and the second child
  // then runs to its end, with 1.25 s stepped in all for a sequence of 1 s.
  engine::DestroyImmediate(doomed);
  Runtime::StepSeconds(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(X(), 10);
}

TEST_F(TweenTest, PunchSwingsAndReturnsToTheStart) {
  tr->SetLocalPosition({1, 2, 3});
  tween::PunchPosition(*tr, {0, 1, 0}, 0.5f, 10, 1);
  float maxY = 2, minY = 2;
  // Runs 29 of the 30 frames that make up 0.5 s, so the extremes come from the swing itself; the
  // last frame must bring back the exact start.
  for (int i = 0; i < 29; ++i) {
    Runtime::Step();
    maxY = std::max(maxY, tr->localPosition().y);
    minY = std::min(minY, tr->localPosition().y);
  }
  EXPECT_GT(maxY, 2.5f);
  EXPECT_LT(minY, 1.8f);
  // The start of 2 plus the full punch of 1 is the upper bound.
  EXPECT_LE(maxY, 3.0f);
  Runtime::Step();
  EXPECT_EQ(tr->localPosition(), (Vector3{1, 2, 3}));
}

TEST_F(TweenTest, ShakeIsRandomFadesAndEndsAtTheStart) {
  // Resetting with a seed ends the fixture's cube, so the sample uses an object of its own. It
  // returns the position at 0.3 s by value, since the next reset ends that object too.
  auto sample = [&](uint64_t seed) {
    Runtime::Reset(seed);
    auto* t = &engine::GameObject::Create("shaken")->transform();
    tween::ShakePosition(*t, 1, {1, 1, 0}, 10, 90);
    Runtime::StepSeconds(0.3f);
    Vector3 mid = t->localPosition();
    Runtime::StepSeconds(0.7f);
    EXPECT_EQ(t->localPosition(), Vector3::zero());
    return mid;
  };
  Vector3 a = sample(7);
  EXPECT_GT(a.sqrMagnitude(), 0);
  // The strength on z is 0, so the shake must not leak onto that axis.
  EXPECT_EQ(a.z, 0);
  EXPECT_EQ(sample(7), a);  // same seed, same shake
  EXPECT_NE(sample(8), a);
}

TEST_F(TweenTest, MaterialPropertiesAndCustomValues) {
  // A material is no scene object; its tweens are found by its address, which is what IsTweening
  // and Complete are given below.
  engine::Material m("tile");
  m.SetColor("_Color", engine::Color(1, 0, 0, 1));
  tween::MaterialColor(m, "_Color", engine::Color(0, 0, 1, 1), 1).SetEase(Ease::LINEAR);
  tween::MaterialFade(m, "_Rim", 0, 1);
  tween::MaterialFloat(m, "_Fog", 2, 1).SetEase(Ease::LINEAR);
  float value = 0;
  tween::To([&] { return value; }, [&](float v) { value = v; }, 8, 1, go).SetEase(Ease::LINEAR);
  Runtime::StepSeconds(0.5f);
  EXPECT_NEAR(m.GetColor("_Color").r, 0.5f, kTol);
  EXPECT_NEAR(m.GetColor("_Color").b, 0.5f, kTol);
  EXPECT_NEAR(m.GetFloat("_Fog"), 1, kTol);
  EXPECT_NEAR(value, 4, kTol);
  EXPECT_TRUE(tween::IsTweening(&m));
  // Colour, fade and float belong to the material. The custom tween was given go as its target, so
  // it is left running and the last line finds it.
  EXPECT_EQ(tween::Complete(&m), 3);
  EXPECT_EQ(m.GetColor("_Color"), engine::Color(0, 0, 1, 1));
  EXPECT_EQ(m.GetColor("_Rim").a, 0);
  EXPECT_EQ(tween::Kill(go), 1);
}

TEST_F(TweenTest, RotateTakesTheShortWay) {
  using engine::Quaternion;
  // 270 degrees is the same orientation as -90, so the short way passes -45 at half time and not
  // 135.
  tween::Rotate(*tr, Quaternion::Euler(0, 270, 0), 1).SetEase(Ease::LINEAR);
  Runtime::StepSeconds(0.5f);
  EXPECT_NEAR(Quaternion::Angle(tr->rotation(), Quaternion::Euler(0, -45, 0)), 0, 0.05f);
  Runtime::StepSeconds(0.5f);
  EXPECT_NEAR(Quaternion::Angle(tr->rotation(), Quaternion::Euler(0, 270, 0)), 0, 0.05f);
}

TEST_F(TweenTest, RendererColoursFadesAndCameraSize) {
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  auto* image = go->AddComponent<engine::Image>();
  auto* text = go->AddComponent<engine::Text>();
  auto* cam = go->AddComponent<engine::Camera>();
  image->color = engine::Color(0.2f, 0.4f, 0.6f, 1);
  tween::Fade(*image, 0, 1).SetEase(Ease::LINEAR);
  tween::Color(*text, engine::Color(0, 0, 0, 1), 1).SetEase(Ease::LINEAR);
  tween::Fade(*sprite, 0.5f, 1).SetEase(Ease::LINEAR);
  tween::OrthoSize(*cam, 7, 1).SetEase(Ease::LINEAR);
  // Half-way values show the starting ones: text green from 1 to 0 gives 0.5, sprite alpha from 1
  // to 0.5 gives 0.75, camera size from 5 to 7 gives 6.
  Runtime::StepSeconds(0.5f);
  EXPECT_EQ(image->color.r, 0.2f);  // a fade leaves the colour alone
  EXPECT_NEAR(image->color.a, 0.5f, kTol);
  EXPECT_NEAR(text->color.g, 0.5f, kTol);
  EXPECT_NEAR(sprite->color.a, 0.75f, kTol);
  EXPECT_NEAR(cam->orthographicSize, 6, kTol);
  EXPECT_TRUE(tween::IsTweening(cam));
  // A component as target stands for itself alone, so the tweens on its sibling components go on.
  EXPECT_EQ(tween::Kill(image), 1);
  EXPECT_EQ(tween::ActiveCount(), 3);
}

TEST_F(TweenTest, RotateByTurnsAnyAmount) {
  // The amount is an angle to turn through, not an orientation to reach: a full turn ends where it
  // starts, yet must pass 90 degrees after a quarter of the time.
  tween::LocalRotateBy(*tr, {0, 1, 0}, 360, 1).SetEase(Ease::LINEAR);
  Runtime::StepSeconds(0.25f);
  EXPECT_NEAR(engine::Quaternion::Angle(tr->localRotation(), engine::Quaternion::Euler(0, 90, 0)),
              0, 0.05f);
  Runtime::StepSeconds(0.75f);
  EXPECT_NEAR(engine::Quaternion::Angle(tr->localRotation(), engine::Quaternion::identity()), 0,
              0.05f);
}

}  // namespace

// A driver that moves one float with a clock, to be compared with a tween of the same value.
struct ClockDriver : engine::TweenDriver {
  // Not owned; the pointed-to float must outlive the driver.
  float* value = nullptr;
  float from = 0, to = 1;
  Ease ease = Ease::OUT_BACK;
  engine::TweenClock clock;
  // Optional counter raised by the destructor, so that a test can see when the tween list lets go
  // of its driver.
  int* destroyed = nullptr;
  int completes = 0;
  ~ClockDriver() override {
    if (destroyed) ++*destroyed;
  }
  // Moves the value by one frame; true keeps the tween going, false reports that it has run out.
  bool Advance(float dt) override {
    // Must be read before Wait, which may start the clock. The start value is taken in the frame
    // where the delay ends, as a tween does.
    const bool waiting = !clock.started;
    if (!clock.Wait(dt)) return true;
    if (waiting) from = *value;
    bool finished = false;
    // Run returns the progress and sets finished on the last frame. The line below snaps to the
    // end values at 1 and 0, because from + (to - from) can miss the end by a rounding error.
    const float e = engine::EvaluateEase(ease, clock.Run(dt, finished));
    *value = e == 1 ? to : (e == 0 ? from : from + (to - from) * e);
    return !finished;
  }
  // Called when the tween is completed early, not when it runs out by itself; the counter lets a
  // test tell the two apart.
  void Complete() override {
    ++completes;
    *value = to;
  }
};

TEST_F(TweenTest, AClockKeepsTheTimeOfATweenWithTheSameDelay) {
  // Frame times of a real run, uneven; the delay ends between two frames.
  const float steps[] = {0.016f, 0.017f, 0.033f, 0.016f, 0.05f, 0.016f, 0.1f, 0.016f, 0.2f};
  for (Ease ease : {Ease::OUT_BACK, Ease::LINEAR, Ease::OUT_QUAD}) {
    Runtime::Reset();
    float byTween = 0.25f, byClock = 0.25f;
    tween::To([&] { return byTween; }, [&](float v) { byTween = v; }, 2, 0.3f)
        .SetDelay(0.07f)
        .SetEase(ease);
    auto driver = std::make_unique<ClockDriver>();
    driver->value = &byClock;
    driver->to = 2;
    driver->ease = ease;
    driver->clock.Restart(0.07f, 0.3f);
    auto* target = engine::GameObject::Create("target");
    tween::Drive(target, std::move(driver));
    for (float dt : steps) {
      Runtime::Step(dt);
      // Exact equality on purpose: clock and tween must split the delay and sum the time by the
      // same arithmetic, not just come close.
      EXPECT_EQ(byClock, byTween) << static_cast<int>(ease) << " after " << dt;
    }
    EXPECT_EQ(byClock, 2.0f);
  }
}

TEST_F(TweenTest, AClockRestartedDuringAnUpdateWaitsForTheNextLikeANewTween) {
  float byTween = 0, byClock = 0;
  auto driver = std::make_unique<ClockDriver>();
  // Ownership passes to the tween list below; this pointer stays usable only while the driver is
  // listed.
  ClockDriver* d = driver.get();
  d->value = &byClock;
  d->ease = Ease::LINEAR;
  d->to = 0;  // still until restarted
  // Long enough to keep the driver listed when the 0.05 s move completes and its callback writes
  // through d.
  d->clock.Restart(0, 0.2f);
  // The tween whose completion restarts the driver (and starts a tween) is listed before it.
  MoveX(0.05f).OnComplete([&] {
    d->clock.Restart(0, 0.5f);
    d->to = 3;
    tween::To([&] { return byTween; }, [&](float v) { byTween = v; }, 3, 0.5f)
        .SetEase(Ease::LINEAR);
  });
  tween::Drive(go, std::move(driver));
  for (int i = 0; i < 40; ++i) {
    Runtime::Step();
    // Comparison begins with the frame of the restart. The driver is listed after the move and so
    // still has its turn in that frame; advancing then would put it one frame ahead of the new
    // tween.
    if (X() == 10) {
      EXPECT_EQ(byClock, byTween) << "frame " << i;
    }
  }
  EXPECT_EQ(byClock, 3.0f);
}

TEST_F(TweenTest, ADriverCompletesOnceAndStopsSilentlyWithItsTarget) {
  enum class End { RUNS_OUT, COMPLETED_BY_TARGET, KILLED, TARGET_DESTROYED };
  struct Case {
    const char* name;
    End end;
    int completes;  // OnComplete calls
    int jumps;      // the driver's own Complete
    int kills;      // OnKill calls
    bool atEnd;     // the value ends at its end (or stays where it was stopped)
  };
  for (const Case c : {Case{"runs out", End::RUNS_OUT, 1, 0, 1, true},
                       Case{"completed by its target", End::COMPLETED_BY_TARGET, 1, 1, 1, true},
                       Case{"killed", End::KILLED, 0, 0, 1, false},
                       Case{"target destroyed", End::TARGET_DESTROYED, 0, 0, 0, false}}) {
    Runtime::Reset();
    auto* target = engine::GameObject::Create("target");
    float value = 0;
    int destroyed = 0, completes = 0, kills = 0;
    auto driver = std::make_unique<ClockDriver>();
    ClockDriver* d = driver.get();
    d->value = &value;
    d->destroyed = &destroyed;
    // With 0.5 s to run, the three frames stepped below leave the driver well under way in all
    // four cases.
    d->clock.Restart(0, 0.5f);
    auto h = tween::Drive(target, std::move(driver)).OnComplete([&] { ++completes; }).OnKill([&] {
      ++kills;
    });
    Runtime::StepFrames(3);
    ASSERT_TRUE(tween::IsTweening(target)) << c.name;
    int jumps = 0;
    switch (c.end) {
      case End::RUNS_OUT:
        break;
      case End::COMPLETED_BY_TARGET:
        EXPECT_EQ(tween::Kill(target, true), 1) << c.name;
        // Read at once, before another frame can drop the driver and leave d dangling. The other
        // cases leave jumps at 0.
        jumps = d->completes;
        break;
      case End::KILLED:
        h.Kill();
        break;
      case End::TARGET_DESTROYED:
        engine::DestroyImmediate(target);
        break;
    }
    // Taken after the intervention: a killed or orphaned driver must not move the value any
    // further during the next second.
    const float stoppedAt = value;
    Runtime::StepSeconds(1);
    EXPECT_EQ(completes, c.completes) << c.name;
    EXPECT_EQ(jumps, c.jumps) << c.name;
    EXPECT_EQ(kills, c.kills) << c.name;
    EXPECT_FALSE(h.IsActive()) << c.name;
    EXPECT_EQ(value, c.atEnd ? 1.0f : stoppedAt) << c.name;
    EXPECT_GT(value, 0.0f) << c.name;
    EXPECT_EQ(tween::ActiveCount(), 0) << c.name;
    EXPECT_EQ(destroyed, 1) << c.name << ": the record is dropped with its driver";
  }
}
