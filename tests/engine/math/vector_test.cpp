/*
 * Tests the 2, 3 and 4 component vectors. A typed suite runs the same checks on each size, using
 * vectors that lie along the first axis so that expected lengths can be read off directly. Plain
 * tests then cover what depends on three dimensions, such as handedness, signed angles and
 * turning, followed by conversions and per-component minimum and maximum. Signed angles are also
 * checked against Quaternion so that both agree on which way is positive.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "math_expectations.h"
#include "platform/capture_log_sink.h"

namespace engine {
namespace {

using testing::Near;

// Vectors of every size along one axis, so the shared algorithms are checked once for all.
template <class V>
V Along(float length) {
  // The other components start at zero, so the vector's magnitude is the absolute value of length,
  // and a negative length points the opposite way.
  V v{};
  v[0] = length;
  return v;
}

// The fixture holds nothing; it only lets the typed suite instantiate every test below once per
// vector type, reached as TypeParam.
template <class V>
class AnyVectorTest : public ::testing::Test {};
using VectorTypes = ::testing::Types<Vector2, Vector3, Vector4>;
TYPED_TEST_SUITE(AnyVectorTest, VectorTypes);

TYPED_TEST(AnyVectorTest, MoveTowardsStepsByTheDeltaAndStopsAtTheTarget) {
  using V = TypeParam;
  const V target = Along<V>(10.0f);
  EXPECT_TRUE(Near(V::MoveTowards(V{}, target, 4.0f), Along<V>(4.0f)));
  // Stepping 4 from 8 would reach 12, so the result has to stop at 10. The next line covers a
  // start already at the target, where there is no direction to step in.
  EXPECT_TRUE(Near(V::MoveTowards(Along<V>(8.0f), target, 4.0f), target));
  EXPECT_TRUE(Near(V::MoveTowards(target, target, 4.0f), target));
}

TYPED_TEST(AnyVectorTest, ClampMagnitudeShortensOnlyLongVectors) {
  using V = TypeParam;
  // Shortening keeps the direction: -5 becomes -2, not 2.
  EXPECT_TRUE(Near(V::ClampMagnitude(Along<V>(-5.0f), 2.0f), Along<V>(-2.0f)));
  EXPECT_TRUE(Near(V::ClampMagnitude(Along<V>(1.5f), 2.0f), Along<V>(1.5f)));
}

TYPED_TEST(AnyVectorTest, LerpClampsAndLerpUnclampedExtrapolates) {
  using V = TypeParam;
  const V a = Along<V>(2.0f);
  const V b = Along<V>(4.0f);
  // Factors of 3 and -3 are clamped to 1 and 0, whereas the unclamped 1.5 gives 2 + 1.5 * 2 = 5.
  EXPECT_TRUE(Near(V::Lerp(a, b, 3.0f), b));
  EXPECT_TRUE(Near(V::Lerp(a, b, -3.0f), a));
  EXPECT_TRUE(Near(V::LerpUnclamped(a, b, 1.5f), Along<V>(5.0f)));
}

TYPED_TEST(AnyVectorTest, NormalizingATinyVectorGivesZeroNotNaN) {
  using V = TypeParam;
  // Dividing by a length this close to zero would magnify rounding noise, so the result is zero,
  // compared here with no tolerance.
  EXPECT_TRUE(Near(Along<V>(1e-9f).Normalized(), V{}, 0.0f));
  V v = Along<V>(-3.0f);
  // Normalize changes the vector in place, while Normalized above returns a result.
  v.Normalize();
  EXPECT_TRUE(Near(v, Along<V>(-1.0f)));
}

TYPED_TEST(AnyVectorTest, EqualityToleratesRoundingButNotRealDifferences) {
  using V = TypeParam;
  // For a difference along one axis, the tolerance of the comparison lies between 5e-6 and 2e-5.
  EXPECT_EQ(Along<V>(1.0f), Along<V>(1.0f + 5e-6f));
  EXPECT_NE(Along<V>(1.0f), Along<V>(1.0f + 2e-5f));
}

TYPED_TEST(AnyVectorTest, AngleIsZeroForZeroVectorsAndExactAtTheExtremes) {
  using V = TypeParam;
  // A zero vector has no direction, so its angle is defined as 0. The two lines after it sit at
  // cosines of -1 and 1, where an arccosine would turn the slightest rounding overshoot into NaN.
  EXPECT_FLOAT_EQ(V::Angle(V{}, Along<V>(1.0f)), 0.0f);
  EXPECT_FLOAT_EQ(V::Angle(Along<V>(2.0f), Along<V>(-3.0f)), 180.0f);
  EXPECT_FLOAT_EQ(V::Angle(Along<V>(2.0f), Along<V>(3.0f)), 0.0f);
}

TYPED_TEST(AnyVectorTest, OutOfRangeIndexIsLoggedAndDoesNotTouchMemoryOutsideTheVector) {
  using V = TypeParam;
  auto sink = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scoped(sink);
  V v = Along<V>(1.0f);
  // Index 7 is beyond even the largest of the three types. The assignment still needs something to
  // write to, and the check on v[0] shows that it is not the first component.
  v[7] = 5.0f;
  EXPECT_TRUE(sink->Contains(platform::LogLevel::Error, "index out of range: 7"));
  EXPECT_FLOAT_EQ(v[0], 1.0f);
}

TEST(Vector3Test, CrossFollowsTheLeftHandedBasis) {
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
  // Swapping the operands of the first product reverses the result.
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back());
}

struct SignedAngleCase {
  Vector3 from;
  Vector3 to;
  Vector3 axis;
  float expected;
};

TEST(Vector3Test, SignedAngleIsPositiveInTheDirectionOfPositiveRotation) {
  // The axis decides only the sign. In the last case the full angle to (1, 5, 1), about 79
  // degrees, is expected, and not the 45 degrees left after flattening onto the plane across the
  // axis.
  const SignedAngleCase cases[] = {
      {Vector3::forward(), Vector3::right(), Vector3::up(), 90.0f},
      {Vector3::forward(), Vector3::left(), Vector3::up(), -90.0f},
      {Vector3::up(), Vector3::forward(), Vector3::right(), 90.0f},
      {Vector3::right(), Vector3::up(), Vector3::forward(), 90.0f},
      {Vector3::forward(), {1, 0, -1}, Vector3::up(), 135.0f},
      {Vector3::forward(), {1, 5, 1}, Vector3::up(), Vector3::Angle(Vector3::forward(), {1, 5, 1})},
  };
  for (const auto& c : cases) {
    const float angle = Vector3::SignedAngle(c.from, c.to, c.axis);
    EXPECT_NEAR(angle, c.expected, 1e-3f) << c.from << " -> " << c.to << " about " << c.axis;
    // The sign must agree with the quaternion's rotation direction.
    if (std::fabs(Vector3::Dot(c.from, c.axis)) < 1e-6f &&
        std::fabs(Vector3::Dot(c.to, c.axis)) < 1e-6f) {
      // A turn about the axis can carry from onto to only when both are perpendicular to it, so
      // the last case skips this check.
      EXPECT_TRUE(
          Near(Quaternion::AngleAxis(angle, c.axis) * c.from.Normalized(), c.to.Normalized()));
    }
  }
}

struct RotateTowardsCase {
  const char* name;
  Vector3 current;
  Vector3 target;
  // The turn limit is in radians although the expected angle below is in degrees. A negative limit
  // turns away from the target.
  float maxRadians;
  float maxMagnitude;
  float expectedDegreesFromCurrent;
  float expectedMagnitude;
};

TEST(Vector3Test, RotateTowardsClampsTurnAndLengthChangeSeparately) {
  // In the first case the turn stops at 45 of 90 degrees and the length grows from 2 by 1 to 3,
  // short of 4. In the third the length falls from 5 towards 1 but by no more than 1.5, leaving
  // 3.5.
  const RotateTowardsCase cases[] = {
      {"partial turn and growth", Vector3::forward() * 2.0f, Vector3::right() * 4.0f, kPi / 4, 1.0f,
       45.0f, 3.0f},
      {"reaches target", Vector3::forward() * 2.0f, Vector3::right() * 4.0f, kPi, 10.0f, 90.0f,
       4.0f},
      {"shrinks", Vector3::forward() * 5.0f, Vector3::up(), kPi / 6, 1.5f, 30.0f, 3.5f},
      {"opposite directions", Vector3::forward(), Vector3::back(), kPi / 2, 0.0f, 90.0f, 1.0f},
      {"turning away stops at opposite", Vector3::forward(), Vector3::right(), -kPi, 0.0f, 90.0f,
       1.0f},
      {"no turn", Vector3::forward() * 3.0f, Vector3::up() * 3.0f, 0.0f, 0.0f, 0.0f, 3.0f},
  };
  for (const auto& c : cases) {
    const Vector3 result =
        Vector3::RotateTowards(c.current, c.target, c.maxRadians, c.maxMagnitude);
    EXPECT_NEAR(Vector3::Angle(c.current, result), c.expectedDegreesFromCurrent, 1e-2f) << c.name;
    EXPECT_NEAR(result.Magnitude(), c.expectedMagnitude, 1e-4f) << c.name;
    // Turning towards the target never leaves the plane of current and target.
    const Vector3 normal = Vector3::Cross(c.current, c.target);
    // Opposite vectors have a zero cross product and define no plane, so the check is skipped for
    // them.
    if (normal.SqrMagnitude() > 1e-6f) {
      EXPECT_NEAR(Vector3::Dot(result, normal.Normalized()), 0.0f, 1e-4f) << c.name;
    }
  }
  // Turning away from right means turning further from it than 90 degrees.
  const Vector3 away = Vector3::RotateTowards(Vector3::forward(), Vector3::right(), -kPi, 0.0f);
  // The table compares only the angle from the start, which is 90 degrees for left and right
  // alike; this tells them apart.
  EXPECT_TRUE(Near(away, Vector3::left()));
}

TEST(Vector3Test, RotateTowardsFromZeroOnlyMovesTheEndPoint) {
  // A zero vector has no direction to turn from, so the result takes the target's direction at
  // once and only its length is limited, to 2 of 5.
  EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::zero(), Vector3::up() * 5.0f, kPi, 2.0f),
                   Vector3::up() * 2.0f));
}

TEST(Vector3Test, ProjectionSplitsAVectorIntoNormalAndPlaneParts) {
  const Vector3 v(3.0f, 4.0f, -2.0f);
  const Vector3 normal(0.0f, 2.0f, 0.0f);  // not unit: length must not leak into the result
  // The factor is dot(v, normal) / dot(normal, normal) = 8 / 4 = 2, which gives (0, 4, 0). The
  // projections always add up to v, also for a zero normal, where the plane part is all of v.
  EXPECT_TRUE(Near(Vector3::Project(v, normal), Vector3(0.0f, 4.0f, 0.0f)));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, normal), Vector3(3.0f, 0.0f, -2.0f)));
  EXPECT_TRUE(Near(Vector3::Project(v, Vector3::zero()), Vector3::zero()));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::zero()), v));
}

TEST(VectorConversionTest, ConversionsDropOrFillTrailingComponents) {
  const Vector3 fromTwo(Vector2(1.0f, 2.0f));
  EXPECT_EQ(fromTwo, Vector3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(Vector2(Vector3(1.0f, 2.0f, 3.0f)), Vector2(1.0f, 2.0f));
  EXPECT_EQ(Vector4(Vector3(1.0f, 2.0f, 3.0f), 1.0f), Vector4(1.0f, 2.0f, 3.0f, 1.0f));
  EXPECT_EQ(Vector3(Vector4(1.0f, 2.0f, 3.0f, 4.0f)), Vector3(1.0f, 2.0f, 3.0f));
}

TEST(VectorMinMaxTest, MinAndMaxWorkPerComponent) {
  const Vector3 a(1.0f, 5.0f, -2.0f);
  const Vector3 b(3.0f, -1.0f, -2.5f);
  // The result can mix both inputs: x comes from a, y and z from b.
  EXPECT_EQ(Vector3::Min(a, b), Vector3(1.0f, -1.0f, -2.5f));
  EXPECT_EQ(Vector3::Max(a, b), Vector3(3.0f, 5.0f, -2.0f));
  EXPECT_EQ(Vector2::Min({1, 5}, {3, -1}), Vector2(1, -1));
  EXPECT_EQ(Vector4::Max({1, 5, 0, 9}, {3, -1, 1, 2}), Vector4(3, 5, 1, 9));
}

}  // namespace
}  // namespace engine
