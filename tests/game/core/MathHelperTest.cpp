/*
 * Pins down the rounding, comparing and rotating helpers with tables of inputs and exact results.
 * The rounding cases centre on ties, which go to the even neighbour, and on values such as NaN and
 * infinity that a plain conversion would not handle. The comparison helpers differ in what they
 * call equal: rounded components, half steps, relative difference or distance. Results of
 * rotations are compared through V3Equal, whose own tolerance is tested here too, because
 * trigonometry in floats rarely gives exact values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/Runtime.h"
#include "game/core/MathHelper.h"

namespace game {
namespace {

using engine::Vector3;

class MathHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Reset(); }
};

struct RoundCase {
  float value;
  int digits;
  float expected;
};

// Ties go to even, and whether a value is a tie is decided on the float32 product.
TEST_F(MathHelperTest, RoundTiesToEvenOnTheFloatProduct) {
  // 0.35f lies just below 0.35, but its float product with 10 is exactly 3.5, a tie that goes to 4
  // and gives 0.4. 0.45f becomes 4.5 in the same way and goes down to 4, again 0.4.
  const RoundCase cases[] = {
      {0.25f, 1, 0.2f},   {0.35f, 1, 0.4f},       {0.45f, 1, 0.4f},        {0.125f, 2, 0.12f},
      {0.375f, 2, 0.38f}, {2.5f, 0, 2.0f},        {3.5f, 0, 4.0f},         {-2.5f, 0, -2.0f},
      {-3.5f, 0, -4.0f},  {0.26f, 1, 0.3f},       {-0.26f, 1, -0.3f},      {1.004f, 2, 1.0f},
      {2.996f, 2, 3.0f},  {0.49999997f, 0, 0.0f}, {-0.49999997f, 0, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MathHelper::Round(c.value, c.digits), c.expected)
        << c.value << " to " << c.digits << " digits";
  }
}

TEST_F(MathHelperTest, RoundKeepsNonFiniteValues) {
  EXPECT_TRUE(std::isnan(MathHelper::Round(std::numeric_limits<float>::quiet_NaN(), 1)));
  EXPECT_EQ(MathHelper::Round(std::numeric_limits<float>::infinity(), 1),
            std::numeric_limits<float>::infinity());
}

TEST_F(MathHelperTest, RoundToPointFiveIgnoresDigits) {
  // Counted in half steps, 0.25 is 0.5 and goes to 0, 0.75 is 1.5 and goes to 2, which is 1.0, and
  // 1.25 is 2.5 and goes back to 2. The digits argument must make no difference.
  const struct {
    float value;
    float expected;
  } cases[] = {{0.25f, 0.0f}, {0.75f, 1.0f},   {0.3f, 0.5f},
               {1.25f, 1.0f}, {-0.75f, -1.0f}, {-0.3f, -0.5f}};
  for (const auto& c : cases) {
    EXPECT_EQ(MathHelper::RoundToPointFive(c.value, 0), c.expected) << c.value;
    EXPECT_EQ(MathHelper::RoundToPointFive(c.value, 3), c.expected) << c.value;
  }
}

TEST_F(MathHelperTest, RoundToFullTen) {
  // Ties go to the even ten: 15 is 1.5 tens and becomes 20, while 25 is 2.5 tens and becomes 20 as
  // well.
  const struct {
    int in;
    int expected;
  } cases[] = {{15, 20}, {25, 20}, {35, 40}, {-25, -20}, {-35, -40}, {14, 10}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(MathHelper::RoundToFullTen(c.in), c.expected) << c.in;
  // The float32 quotient of the largest int rounds above the int range; it must not wrap.
  EXPECT_EQ(MathHelper::RoundToFullTen(std::numeric_limits<int>::max()),
            std::numeric_limits<int>::max());
}

TEST_F(MathHelperTest, GridPositionRoundsTiesToEven) {
  EXPECT_EQ(MathHelper::ToGridPosition({2.5f, 3.5f, -2.5f}), engine::Vector3Int(2, 4, -2));
  EXPECT_EQ(MathHelper::ToGridPosition({0.9999f, -0.0001f, -1.6f}), engine::Vector3Int(1, 0, -2));
  // NaN becomes 0 and values beyond the int range stop at its ends; converting them directly would
  // be undefined.
  EXPECT_EQ(MathHelper::ToGridPosition({std::numeric_limits<float>::quiet_NaN(), 1e20f, -1e20f}),
            engine::Vector3Int(0, std::numeric_limits<int32_t>::max(),
                               std::numeric_limits<int32_t>::min()));
}

struct CompareCase {
  Vector3 a;
  Vector3 b;
  int digits;
  bool expected;
};

TEST_F(MathHelperTest, CompareVectorsRoundTo) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // At one digit 0.049 is 0.49 tenths and rounds to 0, but 0.051 is 0.51 and rounds to 1. Two NaN
  // components count as equal here, unlike with the == operator, while NaN and 0 do not.
  const CompareCase cases[] = {
      {{0.049f, 0, 1}, {0, 0, 1}, 1, true},       {{0.051f, 0, 1}, {0, 0, 1}, 1, false},
      {{-0.04f, 0, 1}, {0, 0, 1}, 1, true},  // -0 equals +0
      {{0, -0.04f, -1}, {0, 0.04f, -1}, 1, true}, {{0.7071f, 0, 0.7071f}, {0.7f, 0, 0.7f}, 1, true},
      {{1, 2, 3}, {1, 2, 3.05f}, 1, true},  // 30.5 is a tie, goes to 30
      {{1, 2, 3}, {1, 2, 3.05f}, 2, false},       {{nan, 0, 0}, {nan, 0, 0}, 1, true},
      {{nan, 0, 0}, {0, 0, 0}, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MathHelper::CompareVectorsRoundTo(c.a, c.b, c.digits), c.expected)
        << c.a << " vs " << c.b << " at " << c.digits;
  }
}

TEST_F(MathHelperTest, RoundVectorOfTurnedForward) {
  EXPECT_EQ(MathHelper::RoundVector({0.7071f, 0, 0.7071f}, 1), Vector3(0.7f, 0, 0.7f));
  EXPECT_EQ(MathHelper::RoundGhostPosition({1.004f, 2.996f, -0.125f}), Vector3(1, 3, -0.12f));
}

TEST_F(MathHelperTest, CompareVectors2MethodsFallsBackToTwoDigits) {
  // Vectors match if either way of rounding makes them equal. 0.251 and 0.249 fall to different
  // half steps, 0.5 and 0, but both are 0.25 at two digits. 0.3 and 0.2 differ both ways.
  const struct {
    Vector3 a;
    Vector3 b;
    bool halfStep;
    bool expected;
  } cases[] = {
      {{0.2f, 0, 0}, {0, 0, 0}, true, true},
      {{0.251f, 0, 0}, {0.249f, 0, 0}, false, true},
      {{0.3f, 0, 0}, {0.2f, 0, 0}, false, false},
      {{1, 1, 1}, {1, 1, 1.2f}, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MathHelper::CompareVectorRoundToPointFive(c.a, c.b), c.halfStep) << c.a << c.b;
    EXPECT_EQ(MathHelper::CompareVectors2Methods(c.a, c.b), c.expected) << c.a << c.b;
  }
}

TEST_F(MathHelperTest, CompareVectorApproxIsRelative) {
  // A gap of 0.0005 passes at 1000, while the far smaller 0.00001 fails at 1. Against zero there
  // is no size to scale by, so even 1e-30 counts as different.
  EXPECT_TRUE(MathHelper::CompareVectorApprox({1000, 0, 0}, {1000.0005f, 0, 0}));
  EXPECT_FALSE(MathHelper::CompareVectorApprox({1, 0, 0}, {1.00001f, 0, 0}));
  EXPECT_TRUE(MathHelper::CompareVectorApprox({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(MathHelper::CompareVectorApprox({0, 0, 0}, {0, 0, 1e-30f}));
  // Stops at the first failing component; a later match does not rescue it.
  EXPECT_FALSE(MathHelper::CompareVectorApprox({1, 5, 5}, {2, 5, 5}));
}

TEST_F(MathHelperTest, V3EqualThreshold) {
  // The limit applies to the distance as a whole, not to each component: 0.019 on all three axes
  // fails though 0.03 on one passes. Squared, 0.0009 passes and 0.001024 does not.
  EXPECT_TRUE(MathHelper::V3Equal({1, 2, 3}, {1.03f, 2, 3}));
  EXPECT_FALSE(MathHelper::V3Equal({1, 2, 3}, {1.032f, 2, 3}));
  EXPECT_TRUE(MathHelper::V3Equal({0, 0, 0}, {0.0173f, 0.0173f, 0.0173f}));
  EXPECT_FALSE(MathHelper::V3Equal({0, 0, 0}, {0.019f, 0.019f, 0.019f}));
}

TEST_F(MathHelperTest, VectorSign) {
  // One negative component is enough for -1. Zero counts as positive, and so does negative zero,
  // whose sign bit must not be taken for a negative value.
  EXPECT_EQ(MathHelper::GetVectorSign({0, 0, 0}), 1);
  EXPECT_EQ(MathHelper::GetVectorSign({-0.0f, -0.0f, -0.0f}), 1);
  EXPECT_EQ(MathHelper::GetVectorSign({1, -0.1f, 1}), -1);
  EXPECT_EQ(MathHelper::GetVectorSign({0, 0, -3}), -1);
}

TEST_F(MathHelperTest, PerpendicularIsTheCrossProductUnnormalised) {
  // The length stays 2 * 3 = 6, and swapping the arguments flips the direction.
  EXPECT_EQ(MathHelper::GetPerpendicularVectorTo({2, 0, 0}, {0, 3, 0}), Vector3(0, 0, 6));
  EXPECT_EQ(MathHelper::GetPerpendicularVectorTo({0, 3, 0}, {2, 0, 0}), Vector3(0, 0, -6));
}

TEST_F(MathHelperTest, MapValueBetweenDoesNotClamp) {
  EXPECT_FLOAT_EQ(MathHelper::MapValueBetween(0.5f, 0, 1, 10, 20), 15);
  // 2 lies one full range beyond the source, so the result runs past 20 to 30. The next case has a
  // falling target range.
  EXPECT_FLOAT_EQ(MathHelper::MapValueBetween(2, 0, 1, 10, 20), 30);
  EXPECT_FLOAT_EQ(MathHelper::MapValueBetween(0.25f, 0, 1, 1, 0), 0.75f);
}

TEST_F(MathHelperTest, RotationsAroundPivot) {
  // A quarter turn about y takes +x to -z in this left-handed world.
  EXPECT_TRUE(MathHelper::V3Equal(
      MathHelper::RotatePointAroundPivot({2, 5, 0}, {1, 5, 0}, {0, 90, 0}), {1, 5, -1}));
  // The parent rotation acts first: forward turned down about x, then about y stays down.
  const engine::Quaternion parent = engine::Quaternion::Euler(90, 0, 0);
  EXPECT_TRUE(MathHelper::V3Equal(MathHelper::RotatePointAroundPivotWithParentRotation(
                                      {0, 0, 1}, {0, 0, 0}, {0, 90, 0}, parent),
                                  {0, -1, 0}));
}

TEST_F(MathHelperTest, PointsOnCircle) {
  const Vector3 center{1, 1, 1};
  // The angle is multiplied by the index: index 0 stays on the start direction whatever the step,
  // and 45 degrees at index 2 is a quarter turn, from +x to -z.
  EXPECT_TRUE(MathHelper::V3Equal(
      MathHelper::FindPointOnCircle(center, 2, 90, 0, Vector3::up(), Vector3::right()), {3, 1, 1}));
  EXPECT_TRUE(MathHelper::V3Equal(
      MathHelper::FindPointOnCircle(center, 2, 45, 2, Vector3::up(), Vector3::right()),
      {1, 1, -1}));
}

TEST_F(MathHelperTest, DebugVectorText) {
  // The text is compared exactly, including the missing space after "x:" and whole numbers without
  // decimals.
  EXPECT_EQ(MathHelper::DebugVector({1, 2.5f, -3}), "VECTOR x:1 y: 2.5 z: -3");
}

}  // namespace
}  // namespace game
