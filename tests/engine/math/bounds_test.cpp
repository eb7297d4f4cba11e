/*
 * Checks Bounds against one fixed box: ray hits, growth, containment, overlap and closest points.
 * Its faces lie on whole numbers, so the expected values can be worked out by hand. Faces, edges
 * and corners belong to the box throughout, which is why touching and grazing count as hits.
 */
#include "engine/math/bounds.h"

#include <gtest/gtest.h>

#include "math_expectations.h"

namespace engine {
namespace {

using testing::Near;

// A 2 x 4 x 6 box centred at (1, 2, 3): x in [0, 2], y in [0, 4], z in [0, 6].
const Bounds kBox{{1, 2, 3}, {1, 2, 3}};

// distance is compared only when hits is true; the 0 in the missing cases has no meaning.
struct RayCase {
  const char* name;
  Ray ray;
  bool hits;
  float distance;
};

TEST(BoundsTest, IntersectRayReportsHitsWithTheirDistanceAndMisses) {
  // Distances are in world units whatever the length of the direction: from x = -3 along (10, 0,
  // 0) the face at x = 0 is 3 away, not 0.3. A ray that starts inside reports 0.
  const RayCase cases[] = {
      {"straight at a face", Ray({1, 2, -5}, {0, 0, 1}), true, 5.0f},
      {"unnormalised direction", Ray({-3, 1, 1}, {10, 0, 0}), true, 3.0f},
      {"diagonal into a corner", Ray({-1, -1, -1}, {1, 1, 1}), true, 1.7320508f},
      {"from inside", Ray({1, 1, 1}, {0, 1, 0}), true, 0.0f},
      {"pointing away", Ray({1, 2, -5}, {0, 0, -1}), false, 0.0f},
      {"passes beside", Ray({3, 2, -5}, {0, 0, 1}), false, 0.0f},
      {"parallel to two slabs, inside them", Ray({-2, 1, 1}, {1, 0, 0}), true, 2.0f},
      {"parallel, lying on a face", Ray({0, 1, -5}, {0, 0, 1}), true, 5.0f},
      {"parallel outside the slab", Ray({1, 5, -5}, {0, 0, 1}), false, 0.0f},
      {"grazes an edge", Ray({2, 4, -1}, {0, 0, 1}), true, 1.0f},
      {"misses past a corner", Ray({-1, 5, 3}, {1, 0.5f, 0}), false, 0.0f},
  };
  for (const auto& c : cases) {
    // No case expects -1, so a hit that leaves the output unwritten fails.
    float distance = -1.0f;
    EXPECT_EQ(kBox.IntersectRay(c.ray, &distance), c.hits) << c.name;
    if (c.hits) {
      EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
      // Goes slightly past the entry point, since rounding could leave the exact point just
      // outside the face.
      EXPECT_TRUE(kBox.Contains(c.ray.GetPoint(distance + 1e-4f))) << c.name;
    }
  }
  EXPECT_TRUE(kBox.IntersectRay(Ray({1, 2, -5}, {0, 0, 1}), nullptr));
}

TEST(BoundsTest, EncapsulateGrowsJustEnough) {
  Bounds b{{0, 0, 0}, {0, 0, 0}};
  b.Encapsulate(Vector3(2, -1, 0));
  b.Encapsulate(Vector3(-1, 3, 4));
  EXPECT_EQ(b.min(), Vector3(-1, -1, 0));
  EXPECT_EQ(b.max(), Vector3(2, 3, 4));
  b.Encapsulate(Vector3(0, 0, 1));  // already inside
  EXPECT_EQ(b.size(), Vector3(3, 4, 4));
  // kBox reaches from (0, 0, 0) to (2, 4, 6), so only the upper y and z grow, from 3 to 4 and from
  // 4 to 6.
  b.Encapsulate(kBox);
  EXPECT_EQ(b.min(), Vector3(-1, -1, 0));
  EXPECT_EQ(b.max(), Vector3(2, 4, 6));
}

TEST(BoundsTest, FacesCountAsInsideAndTouchingBoxesIntersect) {
  EXPECT_TRUE(kBox.Contains({0, 0, 0}));
  EXPECT_TRUE(kBox.Contains({2, 4, 6}));
  EXPECT_FALSE(kBox.Contains({2.001f, 1, 1}));
  // The boxes share just the plane x = 2; a gap of 0.1 is enough to part them.
  EXPECT_TRUE(kBox.Intersects(Bounds::FromMinMax({2, 0, 0}, {3, 1, 1})));
  EXPECT_FALSE(kBox.Intersects(Bounds::FromMinMax({2.1f, 0, 0}, {3, 1, 1})));
  EXPECT_TRUE(kBox.Intersects(Bounds::FromMinMax({-5, -5, -5}, {10, 10, 10})));  // encloses
}

struct ClosestCase {
  Vector3 point;
  Vector3 closest;
  float sqrDistance;
};

TEST(BoundsTest, ClosestPointClampsToTheSurfaceAndInsidePointsStay) {
  // Each coordinate is clamped on its own: (3, 5, 8) becomes (2, 4, 6), and the squared distance
  // is 1 + 1 + 4 = 6. Inside points have distance 0.
  const ClosestCase cases[] = {
      {{1, 1, 1}, {1, 1, 1}, 0}, {{5, 2, 3}, {2, 2, 3}, 9},         {{-1, -2, 3}, {0, 0, 3}, 5},
      {{3, 5, 8}, {2, 4, 6}, 6}, {{1, 2, -0.5f}, {1, 2, 0}, 0.25f},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Near(kBox.ClosestPoint(c.point), c.closest)) << c.point;
    EXPECT_NEAR(kBox.SqrDistance(c.point), c.sqrDistance, 1e-5f) << c.point;
  }
}

}  // namespace
}  // namespace engine
