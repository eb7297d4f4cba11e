/*
 * Gives the math tests comparisons that return a gtest AssertionResult, so a failed EXPECT_TRUE
 * prints both values and the measured gap. Each helper reduces the difference to one number and
 * passes when that is at most the tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"

// Tolerance-explicit comparisons for the math tests; the types' own == is fixed at kEpsilon.
namespace engine::testing {

// Measures the length of the difference, not each component: three components off by 1e-4 give
// 1.7e-4 and fail. V needs a static Dot, subtraction and stream output.
template <class V>
::testing::AssertionResult Near(const V& actual, const V& expected, float tolerance = 1e-4f) {
  const float distance = std::sqrt(V::Dot(actual - expected, actual - expected));
  if (distance <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is " << distance << " away from " << expected;
}

// Same rotation (q and -q alike) to within `degrees`.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float degrees = 0.01f) {
  const float angle = Quaternion::Angle(actual, expected);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " differs from " << expected << " by " << angle << " degrees";
}

// Being no template, this overload is preferred for matrices.
inline ::testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected,
                                       float tolerance = 1e-4f) {
  float worst = 0.0f;
  for (int i = 0; i < 16; ++i) worst = std::max(worst, std::fabs(actual.m[i] - expected.m[i]));
  // The comparison is inclusive, so a tolerance of 0 accepts equal elements.
  if (worst <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "largest element difference " << worst << "\n"
                                       << actual << "\nexpected\n"
                                       << expected;
}

}  // namespace engine::testing
