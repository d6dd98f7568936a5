/*
 * Checks vectors, quaternions, matrices, colours and scalar helpers against known values and
 * against each other. The cases fix the conventions other code leans on: +z is forward, +x right
 * and +y up, angles are in degrees, and Euler turns apply z, then x, then y. Many tests run a
 * table of cases under a trace that names the failing one. Vectors are compared axis by axis
 * within a tolerance, rotations by the angle between them, and plain equality is kept for results
 * that must not drift.
 */
#include <gtest/gtest.h>

#include "engine/Math.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

class MathTest : public ::testing::Test {
 protected:
  void SetUp() override { Runtime::Reset(); }
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, tol) << a << " vs " << b;
}

// Compares by the angle between the two in degrees, not by component, because a quaternion and its
// negation are the same rotation. Built from half angles, -90 and 270 about y differ in just that
// sign.
void ExpectSameRotation(Quaternion a, Quaternion b, float tolDeg = 1e-2f) {
  EXPECT_LT(Quaternion::Angle(a, b), tolDeg) << a << " vs " << b;
}

TEST_F(MathTest, BasisVectorsFollowTheLeftHandedConvention) {
  // A quarter turn about +y carries forward onto right; about +x carries forward onto down.
  struct Case {
    Vector3 euler, forward, right, up;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    Quaternion q = Quaternion::Euler(c.euler);
    SCOPED_TRACE(::testing::Message() << "euler " << c.euler);
    // The three rotated axes pin down the whole rotation. With x at 90, for example, forward ends
    // up at (0, -1, 0) and up takes the place of forward.
    ExpectNear(q * Vector3::forward(), c.forward);
    ExpectNear(q * Vector3::right(), c.right);
    ExpectNear(q * Vector3::up(), c.up);
  }
}

TEST_F(MathTest, EulerAppliesZThenXThenY) {
  const Vector3 angles[] = {{30, 45, 60}, {10, 200, 300}, {-45, 90, 15}, {80, -30, 170}};
  for (Vector3 e : angles) {
    Quaternion qx = Quaternion::AngleAxis(e.x, Vector3::right());
    Quaternion qy = Quaternion::AngleAxis(e.y, Vector3::up());
    Quaternion qz = Quaternion::AngleAxis(e.z, Vector3::forward());
    Quaternion q = Quaternion::Euler(e);
    // The rightmost factor acts first. The order is checked twice, on the product and on a rotated
    // vector, so composing and applying cannot disagree about it.
    ExpectSameRotation(q, qy * qx * qz);
    // Applying b first: rotate by z, then x, then y.
    Vector3 v{0.3f, -0.7f, 0.2f};
    ExpectNear(q * v, qy * (qx * (qz * v)));
  }
}

TEST_F(MathTest, EulerAnglesRoundTrip) {
  struct Case {
    Vector3 in, expected;  // expected read-back in 0..360
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{0, 90, 0}, {0, 90, 0}},       {{0, -90, 0}, {0, 270, 0}},
      {{0, 180, 0}, {0, 180, 0}}, {{30, 45, 60}, {30, 45, 60}},   {{-30, 0, 0}, {330, 0, 0}},
      {{0, 0, 270}, {0, 0, 270}}, {{45, 350, 10}, {45, 350, 10}}, {{89, 10, 20}, {89, 10, 20}},
      {{0, 720, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "euler " << c.in);
    Quaternion q = Quaternion::Euler(c.in);
    Vector3 e = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
      // The range is half open: a full turn reads back as 0, not 360, as the 720 input shows, and
      // -30 reads back as 330.
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
    // The angles come back through float trigonometry, so the tolerance is wider than the default.
    // The next check then makes sure that they rebuild the same rotation.
    ExpectNear(e, c.expected, 2e-3f);
    ExpectSameRotation(Quaternion::Euler(e), q);
  }
}

TEST_F(MathTest, QuarterTurnsReadBackExactly) {
  // Level data and the game's facing rules compare these after rounding; keep them exact.
  const Vector3 turns[] = {{0, 90, 0},  {0, 180, 0}, {0, 270, 0}, {90, 0, 0},
                           {270, 0, 0}, {0, 0, 90},  {0, 90, 90}, {90, 90, 0}};
  for (Vector3 t : turns) EXPECT_EQ(Quaternion::Euler(t).eulerAngles(), t) << t;
}

TEST_F(MathTest, EulerAnglesAtGimbalLockStillRebuildTheRotation) {
  // With x at 90 or -90 the y and z turns share one axis, so many triples describe the same
  // rotation. The test therefore compares the rebuilt rotation and not the angles, with a looser
  // limit of 0.05 degrees.
  for (Vector3 in : {Vector3{90, 30, 0}, Vector3{-90, 0, 40}, Vector3{90, 45, 45}}) {
    Quaternion q = Quaternion::Euler(in);
    ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.05f);
  }
}

TEST_F(MathTest, LookRotationPointsForwardAndKeepsUp) {
  struct Case {
    Vector3 forward, up;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, 1, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 1, 0}},  // up parallel to forward
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "forward " << c.forward << " up " << c.up);
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    ExpectNear(q * Vector3::forward(), c.forward.normalized());
    Vector3 up = q * Vector3::up();
    // The resulting up must stand at a right angle to forward, even where the hint does not.
    EXPECT_NEAR(Vector3::Dot(up, c.forward.normalized()), 0, 1e-5f);
    // The cross product is zero when the hint is parallel to forward, as for (0, -1, 0) with (0,
    // 1, 0). The hint then says nothing about which way up should lean, so the sign is not
    // checked.
    if (Vector3::Cross(c.forward, c.up).sqrMagnitude() > 0) {
      EXPECT_GT(Vector3::Dot(up, c.up), 0);  // the up lies as close to the hint as it can
    }
  }
  // A zero forward has no direction to look in and gives the identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  ExpectSameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0));
}

TEST_F(MathTest, FromToRotationCarriesFromOntoTo) {
  const std::pair<Vector3, Vector3> cases[] = {
      {{1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {0, 0, 1}},  {{0, 0, 1}, {0, 0, -1}},
      {{1, 0, 0}, {-1, 0, 0}}, {{1, 2, 3}, {-3, 0, 1}}, {{0, 5, 0}, {0, 0, -2}},
  };
  for (auto [from, to] : cases) {
    SCOPED_TRACE(::testing::Message() << from << " -> " << to);
    // Lengths do not matter, so both sides are normalised: (0, 5, 0) must land on (0, 0, -1). For
    // opposite vectors many axes would do, and any that carries one onto the other passes.
    ExpectNear(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized());
  }
}

TEST_F(MathTest, SignedAngleSignFollowsTheAxis) {
  struct Case {
    Vector3 from, to, axis;
    float expected;
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 90},  // a right turn seen from above is positive
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -90}, {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, -90},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 90},  {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 180},
      {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0},   {{1, 0, 0}, {1, 0, 1}, {0, -1, 0}, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " about " << c.axis);
    // Swapping the vectors or flipping the axis flips the sign. In the last case the cross product
    // of (1, 0, 0) and (1, 0, 1) points along -y, the same way as the axis, so the result is +45.
    // Opposite vectors have a zero cross product and must still read as +180.
    EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f);
  }
}

TEST_F(MathTest, SlerpAndRotateTowards) {
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);  // clamped
  // Without the clamp, a factor of 2 carries on past the target: twice 90 is 180.
  ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
  // The shortest way round even when the target's sign is flipped.
  Quaternion nb{-b.x, -b.y, -b.z, -b.w};
  ExpectSameRotation(Quaternion::Slerp(a, nb, 0.5f), Quaternion::Euler(0, 45, 0));
  // The last argument limits the turn in degrees, so 30 of the 90 are covered.
  ExpectSameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0));
  EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3f);
}

TEST_F(MathTest, ZeroVectorNormalisesToZero) {
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
  EXPECT_EQ(Vector2(0, 0).normalized(), Vector2(0, 0));
  // The length is 5, which gives 3/5 and 4/5. The zero vectors above have no length to divide by.
  ExpectNear(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f});
}

TEST_F(MathTest, RoundToEvenRoundsTiesToEven) {
  struct Case {
    float in, out;
  } cases[] = {{0.5f, 0},      {1.5f, 2},   {2.5f, 2},           {-0.5f, 0},
               {-1.5f, -2},    {-2.5f, -2}, {2.4999f, 2},        {2.5001f, 3},
               {-2.5001f, -3}, {7, 7},      {1e7f + 1, 1e7f + 1}};
  for (const Case& c : cases) {
    // For -0.5 a result of negative zero passes too, since it compares equal to 0. Floats above
    // 2^23 are all whole numbers, so 1e7 + 1 must come through unchanged.
    EXPECT_EQ(mathf::RoundToEven(c.in), c.out) << c.in;
    EXPECT_EQ(mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
  // The float value decides: 0.1 + 0.4 is exactly 0.5 in float32.
  EXPECT_EQ(mathf::RoundToEven(0.1f + 0.4f), 0.0f);
}

TEST_F(MathTest, MatrixTrsInverseAndOrtho) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  Vector3 p{0.5f, -1, 2};
  ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
  ExpectNear(m.MultiplyPoint3x4({0, 0, 0}), {1, 2, 3});
  // A vector is a direction, so the translation (1, 2, 3) must not show: x is scaled by 2 and then
  // rotated.
  ExpectNear(m.MultiplyVector({1, 0, 0}), Quaternion::Euler(10, 20, 30) * Vector3{2, 0, 0}, 1e-5f);
  Matrix4x4 id = m * m.inverse();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(id.m[c][r], c == r ? 1 : 0, 1e-5f);

  // A y scale of 0 flattens space, so no inverse exists.
  Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
  Matrix4x4 inv = singular.inverse();
  EXPECT_EQ(inv.m[1][1], 1.0f);  // identity for a singular matrix

  // The box from (-4, -2, 1) to (4, 2, 11) maps onto -1..1 on each axis, with the near plane z = 1
  // at -1 and the far plane z = 11 at 1.
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
  ExpectNear(o.MultiplyPoint({4, 2, 11}), {1, 1, 1});
  ExpectNear(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1});
}

TEST_F(MathTest, ScalarHelpers) {
  // Negative zero counts as positive.
  EXPECT_EQ(mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(mathf::Sign(-2), -1.0f);
  // Equal ends leave no span to divide by, so the result is 0 even for a value outside them.
  EXPECT_EQ(mathf::InverseLerp(3, 3, 5), 0.0f);
  EXPECT_FLOAT_EQ(mathf::InverseLerp(2, 4, 3), 0.5f);
  // Repeat wraps negatives upwards, -1 + 4 = 3. PingPong goes up to 4 and comes back by the
  // remaining 1, which also gives 3.
  EXPECT_FLOAT_EQ(mathf::Repeat(-1, 4), 3);
  EXPECT_FLOAT_EQ(mathf::PingPong(5, 4), 3);
  // The difference takes the short way across 0: from 350 to 10 is +20, not -340.
  EXPECT_FLOAT_EQ(mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(mathf::DeltaAngle(10, 350), -20);
  for (float x : {0.1f, 3.7f, -12.2f}) {
    float n = mathf::PerlinNoise(x, x * 0.5f);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 1);
    // Noise must depend on its inputs alone, so asking again gives the identical value.
    EXPECT_EQ(n, mathf::PerlinNoise(x, x * 0.5f));
  }
  float h, s, v;
  Color c = Color::HSVToRGB(0.25f, 0.5f, 0.8f);
  Color::RGBToHSV(c, h, s, v);
  EXPECT_NEAR(h, 0.25f, 1e-5f);
  EXPECT_NEAR(s, 0.5f, 1e-5f);
  EXPECT_NEAR(v, 0.8f, 1e-5f);
  EXPECT_EQ(Color::FromHex(0xFF8000), Color(1, 128 / 255.0f, 0, 1));
}

}  // namespace
}  // namespace engine
