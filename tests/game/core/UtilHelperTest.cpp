/*
 * Pins down the edge cases of the UtilHelper functions: identity and facing of transforms,
 * ordering of raycast hits, the pointer ray against a plane, and capitalising a string. Objects
 * and hits are built by hand, and expected values come from small tables or from properties
 * checked between neighbours. The plane tests also depend on global screen, camera and pointer
 * state, which the fixture resets before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "game/core/MathHelper.h"
#include "game/core/UtilHelper.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Vector3;

// The reset keeps tests independent of their order: IntersectionWithoutCameraIsZero needs a
// runtime without the camera that PointerRayAgainstPlane creates.
class UtilHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Reset(); }
};

TEST_F(UtilHelperTest, SameObjectIsIdentityNotEqualValues) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");  // same pose as a
  EXPECT_TRUE(UtilHelper::IsTheSame(&a->transform(), &a->transform()));
  EXPECT_FALSE(UtilHelper::IsTheSame(&a->transform(), &b->transform()));
  // Two nulls are not the same object, although a bare pointer comparison would call them equal.
  EXPECT_FALSE(UtilHelper::IsTheSame(nullptr, nullptr));
}

// Position plays no part, and the facing is compared with a tolerance. Yaws of 45 and 45.5 degrees
// differ by under 0.01 in any component of forward and match; 45 against 0 differs by about 0.7 in
// x and does not.
TEST_F(UtilHelperTest, SamePlaneMeansFacingTheSameWay) {
  GameObject* turned = GameObject::Create("turned");
  turned->transform().SetRotation(Quaternion::Euler(0, 45, 0));
  GameObject* turnedElsewhere = GameObject::Create("turnedElsewhere");
  turnedElsewhere->transform().SetPosition({7, -3, 12});
  turnedElsewhere->transform().SetRotation(Quaternion::Euler(0, 45.5f, 0));
  GameObject* flat = GameObject::Create("flat");
  GameObject* nearlyFlat = GameObject::Create("nearlyFlat");
  nearlyFlat->transform().SetRotation(Quaternion::Euler(2, 0, 0));  // forward y about -0.035

  const struct {
    GameObject* a;
    GameObject* b;
    bool expected;
  } cases[] = {
      {turned, turnedElsewhere, true},
      {turned, flat, false},
      {flat, nearlyFlat, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilHelper::IsTheSamePlane(&c.a->transform(), &c.b->transform()), c.expected)
        << c.a->name() << " vs " << c.b->name();
    // The moving variant is held to the same table, so the two functions must agree on these
    // pairs.
    EXPECT_EQ(UtilHelper::IsTheSameMovingPlane(&c.a->transform(), &c.b->transform()), c.expected);
  }
  EXPECT_FALSE(UtilHelper::IsTheSamePlane(&flat->transform(), nullptr));
}

TEST_F(UtilHelperTest, SortedHitsNearestFirstStableAndInputUntouched) {
  std::vector<RaycastHit> hits(5);
  // Expected result: the two hits at distance 1 (indices 1 and 3), then 2 (index 2), 3 (index 0)
  // and the NaN (index 4).
  const float distances[] = {3, 1, 2, 1, std::numeric_limits<float>::quiet_NaN()};
  for (size_t i = 0; i < hits.size(); ++i) {
    hits[i].distance = distances[i];
    hits[i].point = {static_cast<float>(i), 0, 0};  // remembers the physics order
  }
  const auto sorted = UtilHelper::GetSortedListFromArray(hits);
  ASSERT_EQ(sorted.size(), 5u);
  const float expectedOrder[] = {1, 3, 2, 0, 4};  // equal distances keep their order
  for (size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i].point.x, expectedOrder[i]) << i;
  // The first input hit still has distance 3, so the sort worked on a copy.
  EXPECT_EQ(hits[0].distance, 3);
  EXPECT_TRUE(UtilHelper::GetSortedListFromArray({}).empty());

  // Short and long lists alike: nearest first, ties in physics order, NaNs last.
  for (size_t n : {2u, 7u, 16u, 17u, 40u}) {
    std::vector<RaycastHit> many(n);
    for (size_t i = 0; i < n; ++i) {
      // Distances cycle through 0, 2, 4, 1, 3, so ties appear once the list is longer than five,
      // as with indices 0 and 5. Indices 4, 13, 22 and 31 become NaN where the list reaches them;
      // the list of two has none.
      many[i].distance =
          i % 9 == 4 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>((i * 7) % 5);
      many[i].point = {static_cast<float>(i), 0, 0};
    }
    const auto out = UtilHelper::GetSortedListFromArray(many);
    ASSERT_EQ(out.size(), n);
    // Checking neighbours is enough to prove the whole order. The index kept in point.x must rise
    // within a run of equal distances, and also within the NaNs at the end.
    for (size_t i = 1; i < n; ++i) {
      const RaycastHit &a = out[i - 1], &b = out[i];
      if (std::isnan(b.distance)) {
        if (std::isnan(a.distance)) {
          EXPECT_LT(a.point.x, b.point.x) << n << " at " << i;
        }
        // A NaN may follow a number or another NaN, but it compares false with everything, so the
        // distance checks below would fail on it.
        continue;
      }
      // A number after a NaN means the NaNs are not last.
      ASSERT_FALSE(std::isnan(a.distance)) << n << " at " << i;
      EXPECT_LE(a.distance, b.distance) << n << " at " << i;
      if (a.distance == b.distance) {
        EXPECT_LT(a.point.x, b.point.x) << n << " at " << i;
      }
    }
  }
}

TEST_F(UtilHelperTest, PointerRayAgainstPlane) {
  engine::Screen::SetSize(800, 600);
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition({0, 0, -10});
  camObj->AddComponent<engine::Camera>();
  // With the camera at x = y = 0 and the pointer at the centre of the screen, the ray runs along
  // the z axis.
  engine::Input::SetPointerPosition({400, 300});  // centre of the screen
  engine::Runtime::Step();

  // The point given only fixes the plane z = 5; the hit lies on the ray at x = 0, not at the
  // point's x = 3.
  EXPECT_TRUE(MathHelper::V3Equal(UtilHelper::GetIntersectionPointWithPlane({3, 0, 5}, {0, 0, 1}),
                                  {0, 0, 5}));
  // A tilted plane still meets the ray on its line of sight.
  const Vector3 tilted =
      UtilHelper::GetIntersectionPointWithPlane({0, 0, 2}, Vector3(0, 1, 1).normalized());
  // The plane is y + z = 2, and y is 0 on the ray, so z must be 2.
  EXPECT_TRUE(MathHelper::V3Equal(tilted, {0, 0, 2})) << tilted;
  // Parallel to the ray: no hit.
  EXPECT_EQ(UtilHelper::GetIntersectionPointWithPlane({5, 0, 5}, {1, 0, 0}), Vector3::zero());
  // Behind the ray's origin on the near plane: no hit.
  EXPECT_EQ(UtilHelper::GetIntersectionPointWithPlane({0, 0, -500}, {0, 0, 1}), Vector3::zero());
}

// No camera means no ray, and the result is the same zero vector as for a miss.
TEST_F(UtilHelperTest, IntersectionWithoutCameraIsZero) {
  EXPECT_EQ(UtilHelper::GetIntersectionPointWithPlane({0, 0, 5}, {0, 0, 1}), Vector3::zero());
}

// Only the first character changes: later words stay lower case, a leading digit does not pass the
// capital on to the next letter, and an empty string comes back empty.
TEST_F(UtilHelperTest, FirstLetterToUpper) {
  const struct {
    const char* in;
    const char* expected;
  } cases[] = {{"", ""}, {"a", "A"}, {"ab", "Ab"}, {"level one", "Level one"}, {"1x", "1x"}};
  for (const auto& c : cases) EXPECT_EQ(UtilHelper::FirstLetterToUpper(c.in), c.expected) << c.in;
}

}  // namespace
}  // namespace game
