/*
 * Steps the frame loop by hand and reads back the clock, the in-frame flag, the order of work
 * inside a frame and the state after a reset. The engine state is reached through static calls, so
 * a time scale, seed or object left by one test would carry over into the next. The fixture
 * therefore resets the runtime before and after each test, and the expected frame counts start
 * from zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/SceneGraph.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace engine {
namespace {

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { Runtime::Reset(); }
  void TearDown() override { Runtime::Reset(); }
};

TEST_F(RuntimeTest, TimeAdvancesScaledAndUnscaled) {
  Runtime::StepFrames(2);
  EXPECT_EQ(Time::frameCount(), 2);
  EXPECT_FLOAT_EQ(Time::time(), 2 * kFixedStep);
  // At scale 0 the third step adds nothing to scaled time, which stays at two steps, while
  // unscaled time reaches three. A negative scale reads back as 0, and at scale 2 a step of 0.1
  // gives a delta of 0.2.
  Time::SetTimeScale(0);
  Runtime::Step();
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kFixedStep);
  EXPECT_FLOAT_EQ(Time::time(), 2 * kFixedStep);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 3 * kFixedStep);
  Time::SetTimeScale(-2);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::SetTimeScale(2);
  Runtime::Step(0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.2f);
}

TEST_F(RuntimeTest, StepSecondsRunsWholeFrames) {
  // A part frame counts as a whole one here: 0.51 s at 60 frames per second is 30.6 frames, and 31
  // run.
  struct Case {
    float seconds;
    int64_t frames;
  } cases[] = {{0.5f, 30}, {1.0f, 60}, {0.51f, 31}, {0, 0}, {kFixedStep, 1}};
  for (const Case& c : cases) {
    Runtime::Reset();
    Runtime::StepSeconds(c.seconds);
    EXPECT_EQ(Time::frameCount(), c.frames) << c.seconds;
  }
}

TEST_F(RuntimeTest, UpdatesRunInsideAFrame) {
  struct Probe : Component {
    bool sawFrame = false;
    void Update() override { sawFrame = Runtime::inFrame(); }
  };
  Probe* p = GameObject::Create("p")->AddComponent<Probe>();
  EXPECT_FALSE(Runtime::inFrame());
  Runtime::Step();
  EXPECT_TRUE(p->sawFrame);
  EXPECT_FALSE(Runtime::inFrame());
}

TEST_F(RuntimeTest, AFrameRunsUpdatesThenRoutinesThenTweens) {
  using Log = std::vector<std::string>;
  struct Probe : Component {
    Log* log = nullptr;
    void Update() override { log->push_back("update"); }
  };
  Log log;
  Probe* p = GameObject::Create("p")->AddComponent<Probe>();
  p->log = &log;
  // The log is passed as an argument because parameters are copied into the coroutine frame, while
  // captures would die with this temporary lambda.
  p->StartRoutine([](Log* out) -> Routine {
    for (;;) {
      co_await NextFrame{};
      out->push_back("routine");
    }
  }(&log));
  float value = 0;
  tween::To([&] { return value; }, [&](float v) { value = v; }, 1, 10).OnUpdate([&] {
    log.push_back("tween");
  });
  Runtime::StepFrames(2);
  EXPECT_EQ(log, (Log{"update", "routine", "tween", "update", "routine", "tween"}));
}

TEST_F(RuntimeTest, ResetRestoresDefaults) {
  Screen::SetSize(10, 20);
  Time::SetTimeScale(0);
  Application::SetTargetFrameRate(30);
  Application::Quit();
  Runtime::StepFrames(3);
  Runtime::Reset(9);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Application::targetFrameRate(), -1);
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(Random::seed(), 9u);
  uint32_t first = Random::NextU32();
  Runtime::Reset(9);
  EXPECT_EQ(Random::NextU32(), first);
}

}  // namespace
}  // namespace engine
