#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/mathf.h"

namespace engine {
namespace {

struct NoiseRange {
  float low = std::numeric_limits<float>::max();
  float high = std::numeric_limits<float>::lowest();
  void Add(float value) {
    low = std::min(low, value);
    high = std::max(high, value);
  }
};

// A few thousand samples on a grid that is not aligned with the lattice, negative side included.
template <class Sample>
NoiseRange SampleGrid(Sample sample) {
  NoiseRange range;
  for (int i = -40; i < 40; ++i) {
    for (int j = -40; j < 40; ++j) sample(range, i * 0.173f + 0.05f, j * 0.219f - 0.3f);
  }
  return range;
}

TEST(PerlinNoiseTest, TwoDimensionalNoiseStaysInUnitRangeAndUsesIt) {
  const NoiseRange range =
      SampleGrid([](NoiseRange& r, float x, float y) { r.Add(PerlinNoise(x, y)); });
  EXPECT_GE(range.low, 0.0f);
  EXPECT_LE(range.high, 1.0f);
  // A broken gradient table collapses the field towards 0.5.
  EXPECT_LT(range.low, 0.3f);
  EXPECT_GT(range.high, 0.7f);
}

TEST(PerlinNoiseTest, ThreeDimensionalNoiseStaysRoughlyInSignedUnitRange) {
  const NoiseRange range = SampleGrid([](NoiseRange& r, float x, float y) {
    r.Add(PerlinNoise3(x, y, 0.37f * x - 0.61f * y + 0.13f));
  });
  EXPECT_GE(range.low, -1.05f);
  EXPECT_LE(range.high, 1.05f);
  EXPECT_LT(range.low, -0.4f);
  EXPECT_GT(range.high, 0.4f);
}

// Pinned samples: effects read this field every frame and must look the same on every build
// and platform, so the permutation and gradient choice may not drift. The 3D values are those
// of the reference improved noise function at the same (single-precision) points; the last one
// is the value commonly quoted for it, 0.136919958784 at (3.14, 42, 7).
struct PinnedSample {
  float x, y, z;
  float noise2;
  float noise3;
};

TEST(PerlinNoiseTest, SameInputGivesTheSameValueOnEveryBuild) {
  const PinnedSample samples[] = {
      {0.5f, 0.5f, 0.5f, 0.5625000f, -0.2500000f},
      {1.25f, -3.75f, 2.1f, 0.4964366f, 0.2131329f},
      {-7.3f, 12.9f, -0.4f, 0.3459427f, -0.0331498f},
      {100.01f, 0.33f, -55.5f, 0.3031062f, 0.2777392f},
      {3.7f, 8.2f, 1.1f, 0.3472897f, 0.0956050f},
  };
  for (const auto& s : samples) {
    EXPECT_NEAR(PerlinNoise(s.x, s.y), s.noise2, 1e-5f) << s.x << ", " << s.y;
    EXPECT_NEAR(PerlinNoise3(s.x, s.y, s.z), s.noise3, 1e-5f) << s.x << ", " << s.y << ", " << s.z;
  }
  EXPECT_NEAR(PerlinNoise3(3.14f, 42.0f, 7.0f), 0.1369201f, 1e-5f);
}

TEST(PerlinNoiseTest, ThreeDimensionalNoiseIsZeroOnLatticePoints) {
  const float points[][3] = {{0, 0, 0}, {3, 7, -2}, {-15, 200, 41}, {1000, -1000, 5}};
  for (const auto& p : points) EXPECT_FLOAT_EQ(PerlinNoise3(p[0], p[1], p[2]), 0.0f);
}

TEST(PerlinNoiseTest, NoiseIsContinuousAcrossCellBoundaries) {
  // Steps straddle the integer lines, where a wrong fade curve or corner hash shows as a jump.
  const float starts[] = {-2.0005f, -0.0005f, 0.9995f, 12.9995f, 255.9995f};
  for (float x : starts) {
    EXPECT_NEAR(PerlinNoise(x, 0.42f), PerlinNoise(x + 0.001f, 0.42f), 0.01f) << x;
    EXPECT_NEAR(PerlinNoise3(x, 0.42f, 1.7f), PerlinNoise3(x + 0.001f, 0.42f, 1.7f), 0.01f) << x;
    EXPECT_NEAR(PerlinNoise3(0.42f, 1.7f, x), PerlinNoise3(0.42f, 1.7f, x + 0.001f), 0.01f) << x;
  }
}

TEST(PerlinNoiseTest, FieldRepeatsEvery256UnitsIncludingHugeAndNegativeCoordinates) {
  const float offsets[] = {256.0f, -256.0f, 256.0f * 4000.0f};
  for (float offset : offsets) {
    EXPECT_NEAR(PerlinNoise(0.25f + offset, 0.75f), PerlinNoise(0.25f, 0.75f), 2e-3f) << offset;
    EXPECT_NEAR(PerlinNoise3(0.25f, 0.5f, 0.75f + offset), PerlinNoise3(0.25f, 0.5f, 0.75f), 2e-3f)
        << offset;
  }
  // Beyond int range: must not overflow, and stays in range.
  const float huge = PerlinNoise(3e12f, -7e15f);
  EXPECT_GE(huge, 0.0f);
  EXPECT_LE(huge, 1.0f);
}

TEST(PerlinNoiseTest, NonFiniteInputGivesTheMidValue) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(PerlinNoise(nan, 1.0f), 0.5f);
  EXPECT_EQ(PerlinNoise(1.0f, -inf), 0.5f);
  EXPECT_EQ(PerlinNoise3(1.0f, 2.0f, nan), 0.0f);
  EXPECT_EQ(PerlinNoise3(inf, 2.0f, 3.0f), 0.0f);
}

}  // namespace
}  // namespace engine
