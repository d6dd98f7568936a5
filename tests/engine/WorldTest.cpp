// Worlds: every engine call acts on the current world only; a scope makes one current and
// puts the previous one back; each thread starts with a world of its own.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneGraph.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace engine {
namespace {

class Counter : public Component {
 public:
  void Update() override { ++updates; }
  void OnDestroy() override {
    if (destroyed) *destroyed = true;
  }
  int updates = 0;
  // Optional flag outside the component, so that it can still be read once the component is gone.
  bool* destroyed = nullptr;
};

// What a world holds, read while it is current.
struct Seen {
  int64_t frames;
  bool hasObject;
  int colliders;
  float scale;
};

// Returns plain values, not pointers, so the result can be compared after the scope has closed or
// the world has moved on. A missing object shows as scale 0.
Seen Look(World& w, const char* name) {
  WorldScope scope(w);
  GameObject* g = GameObject::Find(name);
  return {Time::frameCount(), g != nullptr, Physics::colliderCount(),
          g ? g->transform().localScale().x : 0.0f};
}

// A world with one object: a collider, a counter and a tween that doubles its scale in 1 s.
void Populate(World& w, const char* name) {
  WorldScope scope(w);
  GameObject* g = GameObject::Create(name);
  g->AddComponent<BoxCollider>();
  g->AddComponent<Counter>();
  // Linear, so the scale reads as 1 plus the seconds stepped in this world.
  tween::Scale(g->transform(), Vector3::one() * 2, 1.0f).SetEase(Ease::LINEAR);
}

TEST(WorldTest, AScopeMakesAWorldCurrentAndPutsThePreviousOneBack) {
  World& before = World::Current();
  std::unique_ptr<World> a = World::Create(), b = World::Create();
  {
    WorldScope outer(*a);
    EXPECT_EQ(&World::Current(), a.get());
    {
      WorldScope inner(*b);
      EXPECT_EQ(&World::Current(), b.get());
      GameObject* inB = GameObject::Create("in b");
      EXPECT_EQ(&inB->world(), b.get());
    }
    // Closing the inner scope must bring back a, the world current when it was opened, and not the
    // one from before both scopes.
    EXPECT_EQ(&World::Current(), a.get());
    EXPECT_EQ(GameObject::Find("in b"), nullptr);
  }
  EXPECT_EQ(&World::Current(), &before);
  EXPECT_FALSE(Look(*a, "in b").hasObject);
  EXPECT_TRUE(Look(*b, "in b").hasObject);
}

TEST(WorldTest, EachWorldKeepsItsOwnObjectsTimeTweensAndRandomNumbers) {
  // Equal seeds, so the random numbers drawn further down can be compared.
  std::unique_ptr<World> a = World::Create(7), b = World::Create(7);
  Populate(*a, "thing");
  Populate(*b, "thing");
  {
    WorldScope scope(*a);
    // Half a second for a alone: its scale reaches 1.5, while b must stay at frame 0 and scale 1.
    Runtime::StepFrames(30);
  }
  const Seen seenA = Look(*a, "thing"), seenB = Look(*b, "thing");
  EXPECT_EQ(seenA.frames, 30);
  EXPECT_NEAR(seenA.scale, 1.5f, 1e-3f);
  EXPECT_EQ(seenB.frames, 0);
  EXPECT_EQ(seenB.scale, 1.0f);
  EXPECT_EQ(seenA.colliders, 1);
  EXPECT_EQ(seenB.colliders, 1);
  // Same seed, same numbers, drawn in turns.
  std::vector<uint32_t> fromA, fromB;
  // Drawing in turns exposes shared state: with one common generator the two lists would take
  // alternate numbers of a single stream and differ.
  for (int i = 0; i < 3; ++i) {
    {
      WorldScope scopeA(*a);
      fromA.push_back(Random::NextU32());
    }
    WorldScope scopeB(*b);
    fromB.push_back(Random::NextU32());
  }
  EXPECT_EQ(fromA, fromB);
}

TEST(WorldTest, ResetEndsTheCurrentWorldOnly) {
  std::unique_ptr<World> a = World::Create(), b = World::Create();
  Populate(*a, "kept");
  Populate(*b, "dropped");
  {
    WorldScope scope(*b);
    Runtime::Reset();
  }
  EXPECT_TRUE(Look(*a, "kept").hasObject);
  EXPECT_EQ(Look(*a, "kept").colliders, 1);
  EXPECT_FALSE(Look(*b, "dropped").hasObject);
  EXPECT_EQ(Look(*b, "dropped").colliders, 0);
  {
    WorldScope scope(*a);
    // The tween in a still has its whole second to run, as neither the steps nor the reset of b
    // touched it.
    Runtime::StepSeconds(1);
  }
  EXPECT_NEAR(Look(*a, "kept").scale, 2.0f, 1e-3f);  // its tween went on
}

TEST(WorldTest, ResetLeavesAnotherThreadsWorldAlone) {
  // Two one-shot signals fix the order: the other thread fills its world, this one resets, then
  // the other looks again. Without them the reset could come before there is anything to lose.
  std::promise<void> populated, resetDone;
  std::future<void> populatedSeen = populated.get_future();
  Seen afterReset{}, afterSteps{};
  std::thread other([&] {
    World& own = World::Current();
    Populate(own, "theirs");
    Runtime::StepFrames(10);
    populated.set_value();
    resetDone.get_future().wait();
    afterReset = Look(own, "theirs");
    // With the 10 frames before the reset this makes 60, one second in all, so an undisturbed
    // tween ends at scale 2.
    Runtime::StepFrames(50);
    afterSteps = Look(own, "theirs");
  });
  populatedSeen.wait();
  Runtime::Reset();
  // This one, too, must leave the other thread's running world as it is.
  Runtime::ResetAll();
  resetDone.set_value();
  // Joining first makes the results written by the other thread complete and visible here.
  other.join();
  EXPECT_TRUE(afterReset.hasObject);
  EXPECT_EQ(afterReset.frames, 10);
  EXPECT_EQ(afterReset.colliders, 1);
  EXPECT_EQ(afterSteps.frames, 60);
  EXPECT_NEAR(afterSteps.scale, 2.0f, 1e-3f);
}

TEST(WorldTest, EveryThreadStartsWithAWorldOfItsOwn) {
  Runtime::Reset();
  GameObject::Create("main thread's");
  World* main = &World::Current();
  World* theirs = nullptr;
  bool seesMain = true;
  std::thread([&] {
    theirs = &World::Current();
    seesMain = GameObject::Find("main thread's") != nullptr;
    GameObject::Create("other thread's");
  }).join();
  // The thread has ended, so its world may be gone; the pointer is compared but not followed.
  EXPECT_NE(theirs, main);
  EXPECT_FALSE(seesMain);
  EXPECT_NE(GameObject::Find("main thread's"), nullptr);
  EXPECT_EQ(GameObject::Find("other thread's"), nullptr);
  Runtime::Reset();
}

TEST(WorldTest, EndingAWorldEndsItsObjectsAndNothingElse) {
  World& before = World::Current();
  bool destroyed = false;
  {
    std::unique_ptr<World> w = World::Create();
    // Declared after the world, so it is destroyed first and the previous world is current again
    // when w ends.
    WorldScope scope(*w);
    GameObject::Create("doomed")->AddComponent<Counter>()->destroyed = &destroyed;
    Runtime::Step();
  }
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(&World::Current(), &before);
  {
    // Ended from another world's scope, a world still ends in its own.
    std::unique_ptr<World> w = World::Create();
    Populate(*w, "elsewhere");
    destroyed = false;
    {
      WorldScope scope(*w);
      GameObject::Find("elsewhere")->GetComponent<Counter>()->destroyed = &destroyed;
    }
    // No scope of w is open here. Its objects must still get OnDestroy, and the current world must
    // be the same afterwards.
    w.reset();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(&World::Current(), &before);
  }
}

TEST(WorldTest, SlotsAndSingletonsBelongToTheirWorld) {
  std::unique_ptr<World> a = World::Create(), b = World::Create();
  // A slot is created on first use with a default value, so b reads 0 where a was given 4.
  a->Slot<int>() = 4;
  EXPECT_EQ(b->Slot<int>(), 0);
  EXPECT_EQ(a->Slot<int>(), 4);
  EXPECT_EQ(a->Slot<std::string>(), "");  // by type: another slot

  Counter *first = nullptr, *inB = nullptr;
  {
    WorldScope scope(*b);
    inB = GameObject::Create("b's")->AddComponent<Counter>();
  }
  WorldScope scope(*a);
  // The only Counter so far lives in b, so a finds none; a miss must not be remembered, as the
  // next lookup has to find the new one.
  EXPECT_EQ(FindSingleton<Counter>(), nullptr);
  first = GameObject::Create("a's")->AddComponent<Counter>();
  EXPECT_EQ(FindSingleton<Counter>(), first);
  {
    WorldScope inner(*b);
    EXPECT_EQ(FindSingleton<Counter>(), inB);
  }
  // The lookup above may have kept this component, so the next one must notice that it is gone and
  // search again.
  DestroyImmediate(&first->gameObject());
  Counter* second = GameObject::Create("a's next")->AddComponent<Counter>();
  EXPECT_EQ(FindSingleton<Counter>(), second);  // the kept one is gone: found again
}

TEST(WorldTest, ALogSinkHearsItsOwnWorldOnly) {
  std::unique_ptr<World> a = World::Create(), b = World::Create();
  std::vector<std::string> heard;
  {
    WorldScope scope(*a);
    // The line arrives as a view, so it is copied into a string to outlast the call.
    Log::SetSink([&](LogLevel, std::string_view line) { heard.emplace_back(line); });
    Log::Warning("from a");
  }
  {
    WorldScope scope(*b);
    // Giving b a sink of its own must not replace the one set in a.
    Log::SetSink([](LogLevel, std::string_view) {});
    Log::Warning("from b");
  }
  EXPECT_EQ(heard, std::vector<std::string>{"from a"});
}

}  // namespace
}  // namespace engine
