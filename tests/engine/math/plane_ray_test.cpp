/*
 * Checks that rays store a unit direction and that planes measure distances, sides and hits to
 * match. The two meet in the raycast table, where the distance a plane reports goes back through
 * the ray's GetPoint and must land on the plane.
 */
#include <gtest/gtest.h>

#include "engine/math/plane.h"
#include "engine/math/ray.h"
#include "math_expectations.h"

namespace engine {
namespace {

using testing::Near;

TEST(RayTest, DirectionIsNormalisedSoDistancesAreInWorldUnits) {
  const Ray ray({1, 2, 3}, {0, 0, 10});
  EXPECT_EQ(ray.direction, Vector3::forward());
  EXPECT_TRUE(Near(ray.GetPoint(4), Vector3(1, 2, 7)));
  // A zero direction has no unit form and stays zero.
  EXPECT_EQ(Ray(Vector3::one(), Vector3::zero()).direction, Vector3::zero());
}

struct RaycastCase {
  const char* name;
  Ray ray;
  bool hits;
  float enter;
};

TEST(PlaneTest, RaycastHitsOnlyInFrontOfTheRay) {
  const Plane ground(Vector3::up(), Vector3(0, -2, 0));  // y = -2
  // The slanted ray drops 3 units while falling 1/sqrt(2) per unit travelled, so it enters at 3 *
  // sqrt(2) = 4.2426.
  const RaycastCase cases[] = {
      {"straight down", Ray({5, 3, 1}, {0, -1, 0}), true, 5.0f},
      {"slanted", Ray({0, 1, 0}, {0, -1, 1}), true, 4.2426405f},
      {"from below going up", Ray({0, -7, 0}, {0, 1, 0}), true, 5.0f},
      {"plane behind", Ray({0, 3, 0}, {0, 1, 0}), false, -5.0f},
      {"parallel", Ray({0, 3, 0}, {1, 0, 0}), false, 0.0f},
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so the misses also prove that enter is written: -5 for a
    // plane behind, 0 for a parallel ray.
    float enter = 99.0f;
    EXPECT_EQ(ground.Raycast(c.ray, &enter), c.hits) << c.name;
    EXPECT_NEAR(enter, c.enter, 1e-4f) << c.name;
    if (c.hits) {
      EXPECT_NEAR(ground.GetDistanceToPoint(c.ray.GetPoint(enter)), 0.0f, 1e-4f) << c.name;
    }
  }
}

TEST(PlaneTest, DistanceAndSideFollowTheNormal) {
  const Plane plane(Vector3(0, 0, 4), Vector3(0, 0, 3));  // z = 3, facing forward
  // Points on the plane satisfy dot(normal, p) + distance = 0, which gives -3 here once the length
  // 4 of the normal is divided out.
  EXPECT_FLOAT_EQ(plane.distance, -3.0f);
  EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({9, 9, 5}), 2.0f);
  EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({9, 9, 1}), -2.0f);
  EXPECT_TRUE(plane.GetSide({0, 0, 5}));
  EXPECT_FALSE(plane.GetSide({0, 0, 1}));
  EXPECT_TRUE(Near(plane.ClosestPointOnPlane({1, 2, 10}), Vector3(1, 2, 3)));
}

TEST(PlaneTest, ThreePointPlaneFacesTheLeftHandedCrossProduct) {
  // origin, forward, right: (b - a) x (c - a) = forward x right = up.
  const Plane plane(Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(1, 1, 0));
  EXPECT_EQ(plane.normal, Vector3::up());
  EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({4, 3, -2}), 2.0f);
}

}  // namespace
}  // namespace engine
