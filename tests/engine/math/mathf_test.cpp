/*
 * Checks the scalar helpers for wrapping, angles, stepping, interpolation and approximate
 * equality. Most tests walk a table of inputs and expected results and print the inputs on
 * failure. The weight lies on the borders: range ends, half turns, empty ranges, overshoot and
 * input that is not finite.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

struct RepeatCase {
  float t;
  float length;
  float expected;
};

TEST(MathfTest, RepeatWrapsIntoHalfOpenRange) {
  // Negative input wraps upwards, unlike std::fmod: -10 in a range of 360 gives 350, where fmod
  // keeps -10. Whole multiples give 0, not the length.
  const RepeatCase cases[] = {
      {370.0f, 360.0f, 10.0f},
      {-10.0f, 360.0f, 350.0f},
      {720.0f, 360.0f, 0.0f},
      {-720.0f, 360.0f, 0.0f},
      {2.5f, 1.0f, 0.5f},
      {-0.25f, 1.0f, 0.75f},
      // Rounds to exactly 360 without care; must stay below the length.
      {-1e-7f, 360.0f, 0.0f},
      // No valid range: 0 rather than NaN.
      {5.0f, 0.0f, 0.0f},
      {5.0f, -3.0f, 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f},
      {std::numeric_limits<float>::infinity(), 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    const float result = Repeat(c.t, c.length);
    EXPECT_NEAR(result, c.expected, 1e-4f) << "Repeat(" << c.t << ", " << c.length << ")";
    // Also covers the NaN and infinity rows, whose length is 1. Rows without a valid length have
    // no range to check.
    if (c.length > 0.0f) {
      EXPECT_GE(result, 0.0f);
      EXPECT_LT(result, c.length);
    }
  }
}

struct AngleCase {
  float current;
  float target;
  float expected;
};

TEST(MathfTest, DeltaAngleTakesTheShortWayRound) {
  // Results lie above -180 and up to 180, so a half turn is +180 whichever way it is asked for.
  // From 10 to 350 the raw 340 becomes -20.
  const AngleCase cases[] = {
      {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},
      {0.0f, -180.0f, 180.0f}, {0.0f, 540.0f, 180.0f}, {1080.0f, 90.0f, 90.0f},
      {-90.0f, 90.0f, 180.0f}, {45.0f, 45.0f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f)
        << c.current << " -> " << c.target;
  }
}

// maxDelta is the largest step in degrees, taken along the shorter way round.
struct MoveAngleCase {
  float current;
  float target;
  float maxDelta;
  float expected;
};

TEST(MathfTest, MoveTowardsAngleStepsAcrossZeroAndLandsOnTarget) {
  const MoveAngleCase cases[] = {
      {350.0f, 10.0f, 5.0f, 355.0f},  // crosses 360 forwards
      {10.0f, 350.0f, 5.0f, 5.0f},    // crosses 0 backwards
      {350.0f, 10.0f, 30.0f, 10.0f},  // within reach: exactly the target, not 370
      {0.0f, 90.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected, 1e-4f)
        << c.current << " -> " << c.target << " by " << c.maxDelta;
  }
}

TEST(MathfTest, MoveTowardsNeverOvershoots) {
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  // A full step would reach 12, so it is cut at the target.
  EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_FLOAT_EQ(MoveTowards(-9.0f, -10.0f, 3.0f), -10.0f);
}

TEST(MathfTest, InterpolationClampsAndHandlesEmptyRanges) {
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  // Unclamped, 1.5 goes past the end: 2 + 2 * 1.5 = 5.
  EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
  // A falling range works as well: (12.5 - 20) / (10 - 20) = 0.75.
  EXPECT_FLOAT_EQ(InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
  EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
  // Equal ends would divide 0 by 0; the result is 0.
  EXPECT_FLOAT_EQ(InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(MathfTest, SmoothStepEasesInAndOut) {
  EXPECT_FLOAT_EQ(SmoothStep(10.0f, 20.0f, 0.0f), 10.0f);
  EXPECT_FLOAT_EQ(SmoothStep(10.0f, 20.0f, 0.5f), 15.0f);
  EXPECT_FLOAT_EQ(SmoothStep(10.0f, 20.0f, 1.0f), 20.0f);
  EXPECT_FLOAT_EQ(SmoothStep(10.0f, 20.0f, 7.0f), 20.0f);
  // Slower than linear near both ends.
  EXPECT_LT(SmoothStep(0.0f, 1.0f, 0.1f), 0.1f);
  // The usual cubic 3t^2 - 2t^3 gives 0.028 at 0.1 and 0.972 at 0.9.
  EXPECT_GT(SmoothStep(0.0f, 1.0f, 0.9f), 0.9f);
}

struct ApproximatelyCase {
  float a;
  float b;
  bool expected;
};

TEST(MathfTest, ApproximatelyIsRelativeForLargeValuesAndAbsoluteNearZero) {
  // At 1e6 a gap of 0.5 is 5e-7 of the value and passes, while 10 is 1e-5 and fails. Near 0 a
  // purely relative limit would shrink to nothing, so 1e-7 passes by an absolute one.
  const ApproximatelyCase cases[] = {
      {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.001f, false},     {0.0f, 1e-7f, true},
      {0.0f, 1e-4f, false},       {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 10.0f, false},
      {-2.0f, 2.0f, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Swapping the arguments must not matter, so the limit cannot hang on the first one alone.
    EXPECT_EQ(Approximately(c.b, c.a), c.expected) << "symmetry: " << c.b << " vs " << c.a;
  }
}

}  // namespace
}  // namespace engine
