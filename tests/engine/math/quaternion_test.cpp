/*
 * Pins down the rotation conventions of Quaternion: the turning direction, the order of products
 * and Euler angles, and the results for degenerate input. Most tests build a rotation, apply it to
 * basis vectors and compare with directions worked out by hand; others convert it to another form
 * and back. Since q and -q are the same rotation, and several angle triples can describe one
 * rotation, results are mostly compared as rotations and not component by component.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/math/mathf.h"
#include "math_expectations.h"
#include "platform/capture_log_sink.h"

namespace engine {
namespace {

using testing::Near;
using testing::SameRotation;

struct AxisRotationCase {
  Vector3 axis;
  float degrees;
  Vector3 input;
  Vector3 expected;
};

TEST(QuaternionTest, PositiveAnglesTurnTheLeftHandedWay) {
  const AxisRotationCase cases[] = {
      {Vector3::up(), 90.0f, Vector3::forward(), Vector3::right()},
      {Vector3::up(), -90.0f, Vector3::forward(), Vector3::left()},
      {Vector3::right(), 90.0f, Vector3::up(), Vector3::forward()},
      {Vector3::right(), 90.0f, Vector3::forward(), Vector3::down()},
      {Vector3::forward(), 90.0f, Vector3::right(), Vector3::up()},
      {Vector3::up(), 180.0f, Vector3::forward(), Vector3::back()},
      {Vector3::up() * 7.0f, 90.0f, Vector3::forward(), Vector3::right()},  // axis length ignored
      {Vector3::zero(), 90.0f, Vector3::forward(), Vector3::forward()},     // no axis: identity
      {{1, 1, 1}, 120.0f, Vector3::right(), Vector3::up()},                 // cycles x -> y -> z
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Near(Quaternion::AngleAxis(c.degrees, c.axis) * c.input, c.expected))
        << c.degrees << " about " << c.axis;
  }
}

// Two quarter turns about different axes do not commute, so swapping the operands sends forward to
// a different place and exposes a reversed product.
TEST(QuaternionTest, ProductAppliesTheRightOperandFirst) {
  const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::up());
  const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::right());
  // Pitch first: forward -> down, and yaw leaves down alone.
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), Vector3::down()));
  // Yaw first: forward -> right, and pitch leaves right alone.
  EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward(), Vector3::right()));
}

struct EulerCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  // Expectations worked out by hand; each would come out differently in any other order.
  const EulerCase cases[] = {
      {{90, 90, 0}, Vector3::forward(), Vector3::down()},
      {{0, 90, 90}, Vector3::up(), Vector3::forward()},
      {{90, 0, 90}, Vector3::right(), Vector3::forward()},
      {{0, 0, 90}, Vector3::right(), Vector3::up()},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected)) << "Euler" << c.euler;
  }
  // And for arbitrary angles: the same as rotating about z, then x, then y in turn.
  const Vector3 angles[] = {{10, 20, 30}, {-45, 170, 5}, {80, -100, 260}, {33, 0, -90}};
  const Vector3 inputs[] = {Vector3::forward(), Vector3::up(), {0.3f, -0.5f, 0.8f}};
  for (const Vector3& e : angles) {
    for (const Vector3& v : inputs) {
      // Each single-axis turn is applied to the vector itself, innermost z first, so the expected
      // value does not depend on the quaternion product.
      const Vector3 stepwise = Quaternion::AngleAxis(e.y, Vector3::up()) *
                               (Quaternion::AngleAxis(e.x, Vector3::right()) *
                                (Quaternion::AngleAxis(e.z, Vector3::forward()) * v));
      EXPECT_TRUE(Near(Quaternion::Euler(e.x, e.y, e.z) * v, stepwise))
          << "Euler" << e << " on " << v;
    }
  }
}

TEST(QuaternionTest, EulerAnglesRoundTripAwayFromGimbalLock) {
  const float xs[] = {-89.0f, -45.0f, 0.0f, 12.5f, 60.0f, 89.0f};
  // Inputs such as -179 and 359 lie outside or at the end of the returned range of 0 up to 360, so
  // the comparison below goes through DeltaAngle: -179 and 181 count as equal.
  const float ys[] = {-179.0f, -90.0f, 0.0f, 45.0f, 135.0f, 359.0f};
  const float zs[] = {-170.0f, -30.0f, 0.0f, 90.0f, 200.0f};
  for (float x : xs) {
    for (float y : ys) {
      for (float z : zs) {
        const Vector3 angles = Quaternion::Euler(x, y, z).EulerAngles();
        for (int i = 0; i < 3; ++i) {
          // The lower bound is inclusive and the upper one exclusive, so a whole turn has to come
          // back as 0 and not as 360.
          EXPECT_GE(angles[i], 0.0f);
          EXPECT_LT(angles[i], 360.0f);
        }
        // With |x| < 90 the angles themselves are unique, up to whole turns.
        EXPECT_NEAR(DeltaAngle(angles.x, x), 0.0f, 0.05f) << x << ", " << y << ", " << z;
        EXPECT_NEAR(DeltaAngle(angles.y, y), 0.0f, 0.05f) << x << ", " << y << ", " << z;
        EXPECT_NEAR(DeltaAngle(angles.z, z), 0.0f, 0.05f) << x << ", " << y << ", " << z;
      }
    }
  }
}

TEST(QuaternionTest, EulerAnglesGiveTheSameRotationEvenInGimbalLock) {
  // At x = 90 or -90 the y and z turns act about the same line, so only their combination can be
  // recovered. An x beyond 90 has a second spelling as well: (180, 20, 30) is the same rotation as
  // (0, 200, 210). The individual angles are therefore not compared.
  const Vector3 cases[] = {{90, 30, 40}, {-90, 30, 40}, {270, 10, -75},
                           {90, 0, 0},   {180, 20, 30}, {135, -60, 10}};
  for (const Vector3& e : cases) {
    const Quaternion q = Quaternion::Euler(e);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 0.05f)) << "Euler" << e;
  }
}

struct LookCase {
  Vector3 forward;
  Vector3 up;
};

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpInThePlane) {
  // None of these forwards is unit length by requirement, and some ups are not perpendicular to
  // forward, so normalising and straightening are both exercised.
  const LookCase cases[] = {
      {Vector3::right(), Vector3::up()}, {{1, 1, 1}, Vector3::up()},
      {Vector3::back(), Vector3::up()},  {{0.2f, -3, 1}, Vector3::up()},
      {Vector3::forward(), {1, 1, 0}},   {{-2, 0.5f, -1}, {0, 3, 1}},
  };
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    const Vector3 forward = q * Vector3::forward();
    const Vector3 up = q * Vector3::up();
    EXPECT_TRUE(Near(forward, c.forward.Normalized())) << c.forward;
    // Up is the requested up made perpendicular to forward: in their plane, on the same side.
    EXPECT_NEAR(Vector3::Dot(up, forward), 0.0f, 1e-5f);
    // The cross product is normal to the plane of forward and the requested up, so a zero dot
    // product puts the resulting up in that plane. That still allows two opposite directions, and
    // the next check picks the right one.
    EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.forward, c.up).Normalized()), 0.0f, 1e-5f);
    EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
    // A squared length of 1 shows that the result is a unit quaternion, which the vector checks
    // alone would not establish.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
}

TEST(QuaternionTest, LookRotationWithUpParallelToForwardStillFacesForward) {
  // Each up here is parallel to forward, opposite to it or zero, so its cross product with forward
  // vanishes and cannot supply a sideways axis.
  const LookCase cases[] = {
      {Vector3::up(), Vector3::up()},
      {{0, -3, 0}, Vector3::up()},
      {{1, 1, 0}, {2, 2, 0}},
      {{0, 0, 2}, {0, 0, -1}},
      {Vector3::back(), Vector3::forward()},
      {{1, 2, 3}, Vector3::zero()},
  };
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f) << c.forward;
    // The roll about forward is free in these cases. The total angle below settles it: for (0, -3,
    // 0) the turn must be exactly 90 degrees, and extra roll would make it larger.
    EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.Normalized())) << c.forward;
    // Without a usable up, the turn away from forward is the shortest one.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q),
                Vector3::Angle(Vector3::forward(), c.forward), 0.01f)
        << c.forward;
  }
}

TEST(QuaternionTest, LookRotationWithZeroForwardWarnsAndGivesIdentity) {
  auto sink = std::make_shared<platform::CaptureLogSink>();
  // The sink has to be in place before LookRotation runs, or the warning would not be captured.
  // The test keeps its own shared pointer so that it can read the records.
  platform::ScopedLogSink scoped(sink);
  EXPECT_TRUE(
      SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity(), 0.0f));
  EXPECT_TRUE(sink->Contains(platform::LogLevel::Warning, "forward vector is zero"));
}

struct FromToCase {
  Vector3 from;
  Vector3 to;
  float expectedDegrees;
};

TEST(QuaternionTest, FromToRotationTakesTheShortestTurnIncludingHalfTurns) {
  // Lengths are irrelevant, as in the second case. For exactly opposite vectors the cross product
  // is zero and many axes give a valid half turn, so the test checks where from lands and how
  // large the turn is, not the axis. In the last case the cosine is 7 / 14, which makes the angle
  // 60 degrees.
  const FromToCase cases[] = {
      {Vector3::forward(), Vector3::right(), 90.0f},
      {{2, 0, 0}, {0, 0, 5}, 90.0f},
      {Vector3::up(), Vector3::up(), 0.0f},
      {Vector3::forward(), Vector3::back(), 180.0f},
      {Vector3::right(), Vector3::left(), 180.0f},
      {{1, 2, 3}, {-1, -2, -3}, 180.0f},
      {{1, 2, 3}, {3, -1, 2}, Vector3::Angle({1, 2, 3}, {3, -1, 2})},
  };
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized())) << c.from << " -> " << c.to;
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), c.expectedDegrees, 1e-2f)
        << c.from << " -> " << c.to;
  }
}

TEST(QuaternionTest, RotateTowardsClampsTheStepAndNeverOvershoots) {
  const Quaternion from = Quaternion::AngleAxis(10.0f, Vector3::right());
  const Quaternion to = Quaternion::Euler(40.0f, 100.0f, -20.0f);
  const float total = Quaternion::Angle(from, to);
  // Each step below must be shorter than the whole turn, or the expected remainder of total - step
  // would be negative.
  ASSERT_GT(total, 60.0f);
  const float steps[] = {0.0f, 15.0f, 60.0f};
  for (float step : steps) {
    const Quaternion result = Quaternion::RotateTowards(from, to, step);
    // The angle covered and the angle left must add up to the total, which holds only if the
    // result lies on the shortest arc between the two rotations.
    EXPECT_NEAR(Quaternion::Angle(from, result), step, 1e-2f) << step;
    EXPECT_NEAR(Quaternion::Angle(result, to), total - step, 1e-2f) << step;
  }
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, total + 50.0f), to));
  // With equal ends there is no angle to divide the step by, and the result must still be the
  // target.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5.0f), to));
}

TEST(QuaternionTest, SlerpMidpointsLieHalfwayOnTheShortArc) {
  const Quaternion a = Quaternion::AngleAxis(20.0f, Vector3::up());
  const Quaternion b = Quaternion::AngleAxis(120.0f, Vector3::up());
  // The arc from 20 to 120 degrees is 100 long, so a half gives 70 and a quarter gives 45.
  EXPECT_TRUE(
      SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(70.0f, Vector3::up())));
  EXPECT_TRUE(
      SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(45.0f, Vector3::up())));
  // The same rotation written as -b must not send the blend the long way round.
  const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negatedB, 0.5f),
                           Quaternion::AngleAxis(70.0f, Vector3::up())));
  // A symmetric blend puts Lerp on the same midpoint.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negatedB, 0.5f),
                           Quaternion::AngleAxis(70.0f, Vector3::up())));
  // Clamped versus unclamped.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f),
                           Quaternion::AngleAxis(170.0f, Vector3::up())));
  // Nearly equal rotations take the straight-blend path; it must still be a unit rotation halfway.
  const Quaternion c = Quaternion::AngleAxis(20.02f, Vector3::up());
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, c, 0.5f),
                           Quaternion::AngleAxis(20.01f, Vector3::up()), 1e-3f));
}

TEST(QuaternionTest, ToAngleAxisRecoversAngleAndAxis) {
  const Vector3 axes[] = {Vector3::up(), {1, -2, 0.5f}, Vector3::back()};
  const float angles[] = {30.0f, 90.0f, 179.0f, 270.0f};
  for (const Vector3& axis : axes) {
    for (float angle : angles) {
      float outAngle = 0.0f;
      Vector3 outAxis;
      Quaternion::AngleAxis(angle, axis).ToAngleAxis(&outAngle, &outAxis);
      // Angle and axis are not compared directly, because 270 degrees about an axis is the same
      // rotation as 90 degrees about the opposite axis.
      EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(outAngle, outAxis),
                               Quaternion::AngleAxis(angle, axis)));
      EXPECT_NEAR(outAxis.Magnitude(), 1.0f, 1e-5f);
    }
  }
  // The identity has no axis of its own, so a fixed one is reported with angle 0. Starting from -1
  // shows that the angle is really written.
  float identityAngle = -1.0f;
  Vector3 identityAxis;
  Quaternion::identity().ToAngleAxis(&identityAngle, &identityAxis);
  EXPECT_FLOAT_EQ(identityAngle, 0.0f);
  EXPECT_EQ(identityAxis, Vector3::right());
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
  const Quaternion q = Quaternion::Euler(25.0f, -140.0f, 70.0f);
  const Vector3 v(0.3f, -2.0f, 5.0f);
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
  // A non-unit quaternion still inverts as a rotation.
  const Quaternion scaled{q.x * 3.0f, q.y * 3.0f, q.z * 3.0f, q.w * 3.0f};
  EXPECT_TRUE(
      SameRotation(Quaternion::Normalize(Quaternion::Inverse(scaled)), Quaternion::Inverse(q)));
}

TEST(QuaternionTest, AngleIsAccurateForTinyDifferences) {
  EXPECT_NEAR(Quaternion::Angle(Quaternion::AngleAxis(10.0f, Vector3::up()),
                                Quaternion::AngleAxis(70.0f, Vector3::up())),
              60.0f, 1e-3f);
  // The cosine of half of 0.01 degrees differs from 1 by about 4e-9, less than a float can resolve
  // near 1. An angle taken from the arccosine of the dot product alone would come out as 0.
  const float tiny =
      Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(0.01f, Vector3::right()));
  EXPECT_NEAR(tiny, 0.01f, 1e-4f);
  // A turn of 300 degrees counts as 60, since the angle is measured the shorter way round.
  EXPECT_NEAR(
      Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(300.0f, Vector3::up())),
      60.0f, 1e-3f);
}

TEST(QuaternionTest, EqualityComparesRotationsNotComponents) {
  const Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));
  EXPECT_NE(q, Quaternion::Euler(10.0f, 21.0f, 30.0f));
  // Four zeros have no direction to scale to unit length, so normalising falls back to the
  // identity.
  EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity());
}

}  // namespace
}  // namespace engine
