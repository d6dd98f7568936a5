/*
 * Checks ray queries against box colliders: where a ray enters, what is skipped, in which order
 * hits come and whether kept answers notice changes. RaycastAll returns hits in creation order and
 * leaves out a box that contains the ray's origin. Moves, re-parenting, switching and destruction
 * must show within the frame, while later writes to a collider's size or center may wait for the
 * next Runtime::Step. The larger tests hold the fast queries against
 * internal::RaycastAllBruteForce on seeded random boards. Objects live in shared engine state, so
 * the fixture resets the runtime before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/Internal.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Runtime::Reset(); }
  void TearDown() override { Runtime::Reset(); }

  // Makes an object with its pose set and then adds the collider. The returned pointer is good
  // until the object is destroyed or the runtime is reset, so tests that destroy boxes must not
  // use it afterwards.
  static BoxCollider* Box(Vector3 pos, Vector3 size = {1, 1, 1}, Quaternion rot = {},
                          Vector3 scale = {1, 1, 1}) {
    GameObject* g = GameObject::Create("box");
    g->transform().SetPosition(pos);
    g->transform().SetRotation(rot);
    g->transform().SetLocalScale(scale);
    auto* c = g->AddComponent<BoxCollider>();
    c->size = size;
    return c;
  }
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, tol) << a << " vs " << b;
}

TEST_F(PhysicsTest, NeighbourCellIsMetHalfAUnitAwayAndTheStartCellIsNotReported) {
  // The two unit boxes share the face at x = 0.5. The ray starts inside the first, which is
  // therefore left out, and enters the second at that face.
  Box({0, 0, 0});
  BoxCollider* next = Box({1, 0, 0});
  auto hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, next);
  EXPECT_EQ(hits[0].distance, 0.5f);
  EXPECT_EQ(hits[0].point, Vector3(0.5f, 0, 0));
  EXPECT_EQ(hits[0].normal, Vector3(-1, 0, 0));
  EXPECT_EQ(&hits[0].gameObject(), &next->gameObject());
}

TEST_F(PhysicsTest, EntryPointNormalAndDistanceOnTransformedBoxes) {
  // Size and scale multiply, so the half extent along an axis is size * scale / 2. The distance
  // and normal of a case are read only when a hit is expected.
  struct Case {
    const char* what;
    Vector3 pos, size;
    Quaternion rot;
    Vector3 scale, center;
    Vector3 origin, dir;
    bool hit;
    float distance;
    Vector3 normal;
  } cases[] = {
      {"plain from -z",
       {0, 0, 5},
       {1, 1, 1},
       {},
       {1, 1, 1},
       {},
       {0, 0, 0},
       {0, 0, 1},
       true,
       4.5f,
       {0, 0, -1}},
      {"unnormalised direction",
       {0, 0, 5},
       {1, 1, 1},
       {},
       {1, 1, 1},
       {},
       {0, 0, 0},
       {0, 0, 7},
       true,
       4.5f,
       {0, 0, -1}},
      {"scaled",
       {0, 0, 5},
       {1, 1, 1},
       {},
       {4, 4, 4},
       {},
       {0, 0, 0},
       {0, 0, 1},
       true,
       3.0f,
       {0, 0, -1}},
      {"size and centre",
       {0, 0, 5},
       {1, 1, 2},
       {},
       {1, 1, 1},
       {0, 0, 1},
       {0, 0, 0},
       {0, 0, 1},
       true,
       5.0f,
       {0, 0, -1}},
      {"rotated 45 about y",
       {0, 0, 5},
       {1, 1, 1},
       Quaternion::Euler(0, 45, 0),
       {1, 1, 1},
       {},
       {0.2f, 0, 0},
       {0, 0, 1},
       true,
       5.2f - 0.70710678f,
       {0.70710678f, 0, -0.70710678f}},
      {"rotated and stretched",
       {0, 0, 5},
       {1, 1, 1},
       Quaternion::Euler(0, 90, 0),
       {4, 1, 1},
       {},
       {0, 0, 0},
       {0, 0, 1},
       true,
       3.0f,
       {0, 0, -1}},
      {"behind the origin",
       {0, 0, -5},
       {1, 1, 1},
       {},
       {1, 1, 1},
       {},
       {0, 0, 0},
       {0, 0, 1},
       false,
       0,
       {}},
      {"passes beside",
       {2, 0, 5},
       {1, 1, 1},
       {},
       {1, 1, 1},
       {},
       {0, 0, 0},
       {0, 0, 1},
       false,
       0,
       {}},
      {"origin inside a big box",
       {0, 0, 0},
       {10, 10, 10},
       {},
       {1, 1, 1},
       {},
       {0, 0, 0},
       {0, 0, 1},
       false,
       0,
       {}},
      {"origin inside by scale only",
       {0, 0, 2},
       {1, 1, 1},
       {},
       {5, 5, 5},
       {},
       {0, 0, 0},
       {0, 0, 1},
       false,
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs an empty world, or the boxes of earlier cases would add hits.
    Runtime::Reset();
    BoxCollider* b = Box(c.pos, c.size, c.rot, c.scale);
    // Set before the first query, the centre counts without a step. In the case that uses it the
    // box centre lies at z = 5 + 1 = 6 with a half depth of 1, so the ray enters at 5.
    b->center = c.center;
    auto hits = Physics::RaycastAll(c.origin, c.dir);
    ASSERT_EQ(hits.size(), c.hit ? 1u : 0u);
    if (!c.hit) continue;
    // Scaled by 4, the box reaches from 3 to 7 and is met at 5 - 2 = 3. Turned by 45 degrees, it
    // shows an edge 0.7071 in front of its centre, and starting 0.2 to the side puts the entry
    // that much deeper: 5 - 0.7071 + 0.2.
    EXPECT_NEAR(hits[0].distance, c.distance, 1e-5f);
    ExpectNear(hits[0].normal, c.normal);
    // Distance is in world units whatever the direction's length: (0, 0, 7) still gives 4.5.
    ExpectNear(hits[0].point, c.origin + c.dir.normalized() * c.distance);
  }
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsAreSkipped) {
  BoxCollider* a = Box({0, 0, 2});
  BoxCollider* b = Box({0, 0, 4});
  BoxCollider* c = Box({0, 0, 6});
  GameObject* parent = GameObject::Create("parent");
  c->transform().SetParent(&parent->transform());
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 3u);
  a->SetEnabled(false);
  // The box c is not switched off itself but through its parent, and the query must honour that
  // too.
  parent->SetActive(false);
  auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, b);
  EXPECT_EQ(hits[0].collider->tag(), "Untagged");
}

TEST_F(PhysicsTest, HitsComeInCreationOrderAndMaxDistanceCuts) {
  // Created far to near: the results keep creation order, not distance order.
  BoxCollider* far = Box({0, 0, 9});
  BoxCollider* near = Box({0, 0, 3});
  BoxCollider* mid = Box({0, 0, 6});
  auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, far);
  EXPECT_EQ(hits[1].collider, near);
  EXPECT_EQ(hits[2].collider, mid);
  // The front faces lie at 8.5, 2.5 and 5.5. The limit is inclusive, so the box met at exactly 5.5
  // stays and the far one goes.
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 5.5f).size(), 2u);
  RaycastHit nearest;
  // Raycast must pick the smallest distance and not the first hit in creation order, which would
  // be the box at z 9.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), nearest));
  EXPECT_EQ(nearest.collider, near);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), nearest));
}

TEST_F(PhysicsTest, QueriesFollowMovesResizesAndDestruction) {
  BoxCollider* a = Box({0, 0, 5});
  // Querying before the move gives the engine an answer that the move makes stale.
  ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
  a->transform().SetPosition({3, 0, 5});
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).empty());
  a->transform().SetPosition({0, 0, 5});
  Runtime::Step();  // box changes are picked up on the next frame at the latest
  a->size = {1, 1, 4};
  Runtime::Step();
  auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(hits.size(), 1u);
  // With a depth of 4 the front face comes forward to 5 - 2 = 3.
  EXPECT_FLOAT_EQ(hits[0].distance, 3.0f);
  // Destruction shows in the very next query and in the count, without a step.
  DestroyImmediate(&a->gameObject());
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).empty());
  EXPECT_EQ(Physics::colliderCount(), 0);
}

TEST_F(PhysicsTest, MovesOfAncestorsAndParentsAreSeenWithinTheFrame) {
  // A stack of tiles moves under its group and casts rays in the same check.
  GameObject* group = GameObject::Create("group");
  BoxCollider* a = Box({0, 0, 5});
  BoxCollider* b = Box({0, 0, 7});
  a->transform().SetParent(&group->transform());
  b->transform().SetParent(&group->transform());
  GameObject* elsewhere = GameObject::Create("elsewhere");
  elsewhere->transform().SetPosition({0, 4, 0});
  // Asked once before the group moves, so that anything kept from this query has to be refreshed
  // by a change to an ancestor, not to the boxes themselves.
  ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
  group->transform().SetPosition({0, 4, 0});
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).empty());
  EXPECT_EQ(Physics::RaycastAll({0, 4, 0}, {0, 0, 1}).size(), 2u);
  // Re-parented without keeping its pose: it lands where its new parent says.
  b->transform().SetParent(nullptr, false);
  // Under the group b had the local position (0, 0, 7). Freed without keeping its pose, it takes
  // that as its world position and is back on the ray, while a is still at y 4 with the group.
  auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, b);
  // Keeping its pose at (0, 4, 5) under a parent at (0, 4, 0) gives a the local position (0, 0,
  // 5). Moving that parent to the origin then brings a back onto the ray.
  a->transform().SetParent(&elsewhere->transform(), true);
  elsewhere->transform().SetPosition({0, 0, 0});
  hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, a);  // creation order, not distance
  EXPECT_FLOAT_EQ(hits[0].distance, 4.5f);
}

TEST_F(PhysicsTest, TheSameRayAskedAgainSeesEveryChangeMadeInBetween) {
  // Answers are kept while nothing changes: each change, made within one frame, must show.
  struct Case {
    const char* what;
    std::function<void(BoxCollider* near, GameObject* holder)> change;
    size_t hitsAfter;
  } cases[] = {
      {"a new box on the ray",
       [](BoxCollider*, GameObject*) {
         Box({0, 0, 8});
       },
       3},
      {"a box destroyed",
       [](BoxCollider* near, GameObject*) { DestroyImmediate(&near->gameObject()); }, 1},
      {"a box switched off", [](BoxCollider* near, GameObject*) { near->SetEnabled(false); }, 1},
      {"a box's centre moved off, seen by the next frame",
       [](BoxCollider* near, GameObject*) {
         near->center = {5, 0, 0};
         // A write to a field of the collider needs a frame to be noticed, so this change brings
         // its own step.
         Runtime::Step();
       },
       1},
      {"its holder switched off",
       [](BoxCollider*, GameObject* holder) { holder->SetActive(false); }, 1},
      {"its holder turned away",
       [](BoxCollider*, GameObject* holder) {
         // The child's offset (0, 0, 1) turns into (1, 0, 0). Its box then starts at x = 0.5,
         // clear of the ray at x = 0.
         holder->transform().Rotate({0, 90, 0});
       },
       1},
      {"a box moved off and back",
       [](BoxCollider* near, GameObject*) {
         near->transform().SetPosition({5, 0, 2});
         EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
         // The box ends where it began and the hit count is 2 again, yet the state version must
         // still differ from the one taken before. A version that came back to its old value could
         // bring back an outdated answer.
         near->transform().SetPosition({0, 0, 2});
       },
       2},
      {"a box moved off, back and off again",
       [](BoxCollider* near, GameObject*) {
         near->transform().SetPosition({5, 0, 2});
         EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
         near->transform().SetPosition({0, 0, 2});
         EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
         // The third move goes to a new place, which is queried as well: the box must be gone from
         // the old ray and also be found on the new one.
         near->transform().SetPosition({-7, 0, 2});
         ASSERT_EQ(Physics::RaycastAll({-7, 0, 0}, {0, 0, 1}).size(), 1u);
         EXPECT_EQ(Physics::RaycastAll({-7, 0, 0}, {0, 0, 1})[0].collider, near);
       },
       1},
  };
  // Answers and the state version also outlive frames in which nothing changed.
  for (const bool framesBetween : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(framesBetween ? "with frames between" : "within a frame");
      Runtime::Reset();
      BoxCollider* near = Box({0, 0, 2});
      GameObject* holder = GameObject::Create("holder");
      holder->transform().SetPosition({0, 0, 5});
      Box({0, 0, 1})->transform().SetParent(&holder->transform(), false);  // at z 6
      ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
      // Taken after the first query. Neither the repeated query nor frames without changes may
      // alter it, or kept answers would be thrown away for nothing.
      const uint64_t before = Physics::stateVersion();
      if (framesBetween) Runtime::StepFrames(2);
      ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
      EXPECT_EQ(Physics::stateVersion(), before);
      c.change(near, holder);
      if (framesBetween) Runtime::Step();
      // Checked before the next query, so the change itself, or the step after it, must have moved
      // the version.
      EXPECT_NE(Physics::stateVersion(), before);
      EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), c.hitsAfter);
    }
}

TEST_F(PhysicsTest, MaxDistanceKeepsAHitRightAtTheLimit) {
  Box({0, 0, 1});
  Box({0, 0, 3});
  // The front faces lie at 0.5 and 2.5, and a limit equal to either keeps that hit. These values
  // are exact in float, so no rounding blurs the comparison.
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 0.5f).size(), 1u);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 0.49f).size(), 0u);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 2.5f).size(), 2u);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 0).size(), 0u);
}

TEST_F(PhysicsTest, ManyCollidersGoingAtOnceKeepTheRestFindable) {
  Random::Seed(11);
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 300; ++i)
    boxes.push_back(Box({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)}));
  // The boxes stand 20 to a row along x, in 15 rows along z. This ray runs through the whole row
  // at z = 0 from outside, so it meets all 20.
  ASSERT_EQ(Physics::RaycastAll({-1, 0, 0}, {1, 0, 0}).size(), 20u);
  // Every third box stays, 100 of the 300. The vector keeps its destroyed entries, so the loop
  // that moves the survivors must use the same step of 3.
  for (size_t i = 0; i < boxes.size(); ++i)
    if (i % 3 != 0) DestroyImmediate(&boxes[i]->gameObject());
  // Reduces hits to creation order and distance. Comparing these lists checks which boxes were
  // met, their order and their exact distances at once.
  auto key = [](const std::vector<RaycastHit>& hits) {
    std::vector<std::pair<uint64_t, float>> k;
    for (auto& h : hits) k.emplace_back(h.collider->creationOrder(), h.distance);
    return k;
  };
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 40; ++i) {
      Ray ray({Random::Range(-2.0f, 22.0f), 0, -1}, {Random::Range(-0.2f, 0.2f), 0, 1});
      ASSERT_EQ(key(Physics::RaycastAll(ray)), key(internal::RaycastAllBruteForce(ray, 1e9f)));
    }
    // The survivors move and new ones come, in the same frame.
    for (size_t i = 0; i < boxes.size(); i += 3)
      boxes[i]->transform().SetPosition(boxes[i]->transform().position() + Vector3{0.5f, 0, 0});
    // One new box per round makes three, hence 100 + 3 = 103 at the end.
    Box({Random::Range(0.0f, 20.0f), 0, Random::Range(0.0f, 15.0f)});
  }
  EXPECT_EQ(Physics::colliderCount(), 103);
}

TEST_F(PhysicsTest, BroadphaseAgreesWithTestingEveryCollider) {
  // A random board: unit cells on a grid, some rotated, scaled or moved off the grid, and one
  // large slab; rays along grid lines and in random directions. Then rounds of moves, new
  // colliders and destroyed ones, with queries in between as the game makes them.
  Random::Seed(7);
  std::vector<BoxCollider*> boxes;
  // About one box in five is turned about y, one in ten stretched and one in ten shifted off the
  // grid. Positions may repeat, so different boxes can be met at equal distances.
  auto addRandom = [&] {
    Vector3 p{static_cast<float>(Random::Range(-10, 10)), static_cast<float>(Random::Range(-3, 3)),
              static_cast<float>(Random::Range(-10, 10))};
    Quaternion r = Random::value() < 0.2f ? Quaternion::Euler(0, Random::Range(0.0f, 360.0f), 0)
                                          : Quaternion::identity();
    Vector3 s = Random::value() < 0.1f ? Vector3{2, 0.5f, 1} : Vector3::one();
    if (Random::value() < 0.1f) p += Vector3{0.3f, 0.1f, -0.4f};
    boxes.push_back(Box(p, {1, 1, 1}, r, s));
  };
  for (int i = 0; i < 600; ++i) addRandom();
  // The slab is wider than the board, so it spans many cells at once, and it is not in the vector,
  // so no round moves or destroys it.
  Box({0, -5, 0}, {40, 0.2f, 40});
  auto key = [](const std::vector<RaycastHit>& hits) {
    std::vector<std::pair<uint64_t, float>> k;
    for (auto& h : hits) k.emplace_back(h.collider->creationOrder(), h.distance);
    return k;
  };
  auto compare = [&](int rays) {
    for (int i = 0; i < rays; ++i) {
      Vector3 o{Random::Range(-12.0f, 12.0f), Random::Range(-4.0f, 4.0f),
                Random::Range(-12.0f, 12.0f)};
      Vector3 d;
      // Even rays start at a grid point and follow an axis, where they graze or pass many aligned
      // boxes. Odd ones start anywhere and take a free direction.
      if (i % 2 == 0) {
        o = {std::round(o.x), std::round(o.y), std::round(o.z)};
        const Vector3 axes[] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
        // For integers the upper bound is excluded, so this picks an index from 0 to 5.
        d = axes[Random::Range(0, 6)];
      } else {
        d = Vector3{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                    Random::Range(-1.0f, 1.0f)};
      }
      Ray ray(o, d);
      // Every fifth ray is cut at 6 units, so limited queries are compared as well as unlimited
      // ones.
      float maxDistance = i % 5 == 0 ? 6.0f : Physics::kInfinity;
      auto fast = Physics::RaycastAll(ray, maxDistance);
      auto slow = internal::RaycastAllBruteForce(ray, maxDistance);
      ASSERT_EQ(key(fast), key(slow)) << "ray " << i << " from " << o << " along " << d;
      // The kept lists: asked nearest first (sorted once), then again in creation order.
      auto nearest = slow;
      // The stable sort leaves hits at equal distance in creation order, which sets the rule for
      // ties that the nearest-first queries must follow.
      std::stable_sort(nearest.begin(), nearest.end(),
                       [](const auto& a, const auto& b) { return a.distance < b.distance; });
      ASSERT_EQ(key(Physics::RaycastAllView(ray, maxDistance, true)), key(nearest)) << "ray " << i;
      // Asking without sorting after the sorted request shows that the sort did not disturb the
      // order of the other answer.
      ASSERT_EQ(key(Physics::RaycastAllView(ray, maxDistance)), key(slow)) << "ray " << i;
      // Offered one by one: the same order, and a stop halfway ends the offers there.
      std::vector<RaycastHit> offered;
      // The callback returns true to stop, and the call returns whether it was stopped. This one
      // never stops, so it must see every hit and the call must return false.
      EXPECT_FALSE(Physics::RaycastNearestFirst(ray, maxDistance, [&](const RaycastHit& h) {
        offered.push_back(h);
        return false;
      }));
      ASSERT_EQ(key(offered), key(nearest)) << "ray " << i;
      // With no hits there is nothing to stop at, and the check below would fail.
      if (nearest.empty()) continue;
      offered.clear();
      // With 5 hits stopAt is 2: the callback stops on the third offer, and exactly the first
      // three must have been seen.
      const size_t stopAt = nearest.size() / 2;
      EXPECT_TRUE(Physics::RaycastNearestFirst(ray, maxDistance, [&](const RaycastHit& h) {
        offered.push_back(h);
        return offered.size() == stopAt + 1;
      }));
      nearest.resize(stopAt + 1);
      ASSERT_EQ(key(offered), key(nearest)) << "ray " << i;
    }
  };
  compare(300);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    // The four kinds of change take turns, ten rounds each, and the comparison after each one runs
    // on what all earlier rounds left behind.
    int kind = round % 4;
    // The excluded upper bound keeps the index inside the vector.
    size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(boxes.size())));
    BoxCollider* b = boxes[pick];
    if (kind == 0) {  // a small slide that stays in its cell
      b->transform().SetPosition(b->transform().position() + Vector3{0.05f, 0, 0});
    } else if (kind == 1) {  // a move to a far cell, even outside the board
      b->transform().SetPosition({Random::Range(-14.0f, 14.0f), 0, Random::Range(-14.0f, 14.0f)});
    } else if (kind == 2) {  // a ghost appears, another goes
      DestroyImmediate(&b->gameObject());
      // The pointer is dead after the destruction and has to leave the vector, or a later round
      // could pick it. The box added next keeps the number of boxes the same.
      boxes.erase(boxes.begin() + static_cast<long>(pick));
      addRandom();
    } else {  // resized in place, noticed on the next frame
      b->size = {1, 3, 1};
      Runtime::Step();
    }
    compare(20);
  }
}

TEST_F(PhysicsTest, ContainsPointAndWorldBounds) {
  // A quarter turn about z lays the side of length 2 along x, so the box covers x from 0 to 2 and
  // y from -0.5 to 0.5.
  BoxCollider* b = Box({1, 0, 0}, {1, 2, 1}, Quaternion::Euler(0, 0, 90));
  EXPECT_TRUE(b->ContainsPoint({1.9f, 0, 0}));  // the long side lies along x now
  EXPECT_FALSE(b->ContainsPoint({1, 0.9f, 0}));
  Vector3 mn, mx;
  // The bounds are aligned to the world axes and follow the rotation, so they are 2 wide along x
  // and 1 along y.
  b->GetWorldBounds(mn, mx);
  ExpectNear(mn, {0, -0.5f, -0.5f});
  ExpectNear(mx, {2, 0.5f, 0.5f});
}

}  // namespace
}  // namespace engine
