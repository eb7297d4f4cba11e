/*
 * Checks overlap tests, raycasts and bounds for sphere and box colliders, including turned boxes.
 * Overlaps and raycasts are table driven: each row becomes its own named test, and one body per
 * table compares the engine's answer with geometry worked out by hand. ColliderShape holds either
 * kind of shape, so the rows can mix them freely.
 */
#include "engine/physics/collider_shape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/math_expectations.h"

namespace {

using engine::BoxShape;
using engine::ColliderShape;
using engine::Quaternion;
using engine::SphereShape;
using engine::Vector3;
using engine::testing::Near;

// Half the diagonal of a square with half size 1, which is how far such a box reaches along an
// axis once turned by 45 degrees.
const float kRoot2 = std::sqrt(2.0f);

// Extents are half sizes. The shape's own fields run center, rotation, extents, so the helper
// reorders its arguments to let the rotation be left out.
BoxShape Box(const Vector3& center, const Vector3& extents,
             const Quaternion& rotation = Quaternion::identity()) {
  return {center, rotation, extents};
}

struct OverlapCase {
  // Also used as the test's name suffix, so it must be unique within the table and contain only
  // letters, digits and underscores.
  const char* name;
  ColliderShape a;
  ColliderShape b;
  bool overlaps;
};

class ShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlap, MatchesTheGeometry) {
  EXPECT_EQ(engine::Overlaps(GetParam().a, GetParam().b), GetParam().overlaps);
  // The pair is tried in both orders because a sphere against a box and a box against a sphere
  // must agree.
  EXPECT_EQ(engine::Overlaps(GetParam().b, GetParam().a), GetParam().overlaps);
}

// Two square prisms turned 45 degrees, one about z and one about x, so that their ridges cross at
// right angles; only the axis across both ridges (world y) can separate them.
const BoxShape kRidgeAlongZ = Box({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 0, 45));
const Quaternion kRidgeAlongX = Quaternion::Euler(45, 0, 0);

// Touching counts as overlap, as for two unit spheres 2 apart. Beside the box corner the gap is
// 0.6 * sqrt(2) = 0.85, just over the radius of 0.8. In the corner gap row the boxes' axis-aligned
// bounds overlap, but the turned box ends where |x| + |y| = 1.41 and the other box starts at (1,
// 1), where the sum is 2.
INSTANTIATE_TEST_SUITE_P(
    Physics, ShapeOverlap,
    ::testing::Values(
        OverlapCase{"spheres_touching", SphereShape{{0, 0, 0}, 1}, SphereShape{{2, 0, 0}, 1}, true},
        OverlapCase{"spheres_apart", SphereShape{{0, 0, 0}, 1}, SphereShape{{2.01f, 0, 0}, 1},
                    false},
        OverlapCase{"sphere_on_box_face", SphereShape{{1.5f, 0, 0}, 0.5f},
                    Box({0, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"sphere_beside_box_corner", SphereShape{{1.6f, 1.6f, 0}, 0.8f},
                    Box({0, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"sphere_at_turned_box_corner", SphereShape{{1.8f, 0, 0}, 0.5f},
                    Box({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 0, 45)), true},
        OverlapCase{"boxes_overlapping", Box({0, 0, 0}, {1, 1, 1}), Box({1.5f, 0.5f, 0}, {1, 1, 1}),
                    true},
        OverlapCase{"boxes_apart", Box({0, 0, 0}, {1, 1, 1}), Box({2.5f, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"turned_box_corner_gap", Box({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 0, 45)),
                    Box({1.5f, 1.5f, 0}, {0.5f, 0.5f, 0.5f}), false},
        OverlapCase{"turned_box_tip_inside", Box({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 0, 45)),
                    Box({1.6f, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
        OverlapCase{"ridges_apart", kRidgeAlongZ, Box({0, 2.9f, 0}, {1, 1, 1}, kRidgeAlongX),
                    false},
        OverlapCase{"ridges_crossing", kRidgeAlongZ, Box({0, 2.7f, 0}, {1, 1, 1}, kRidgeAlongX),
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

struct RayCase {
  const char* name;
  ColliderShape shape;
  // Ray normalises its direction, so the expected distances are in world units.
  engine::Ray ray;
  bool hits;
  float distance;
  Vector3 normal;
};

class ShapeRaycast : public ::testing::TestWithParam<RayCase> {};

TEST_P(ShapeRaycast, FindsTheEntryPointAndFaceNormal) {
  const auto hit = engine::RaycastShape(GetParam().shape, GetParam().ray);
  ASSERT_EQ(hit.has_value(), GetParam().hits);
  // A miss carries no hit to inspect, so the distance and normal given in the missing rows are
  // placeholders that are not compared.
  if (!hit) return;
  EXPECT_NEAR(hit->distance, GetParam().distance, 1e-4f);
  EXPECT_TRUE(Near(hit->normal, GetParam().normal));
}

// For the turned box the nearest edge is at 5 - 0.707, and the face recedes by as much as the ray
// is shifted sideways, 0.1, giving 4.393. Off centre by 0.6, the unit sphere is entered sqrt(1 -
// 0.36) = 0.8 before its centre, at 4.2. A ray that starts inside a shape counts as a miss, and so
// does one without a direction.
INSTANTIATE_TEST_SUITE_P(
    Physics, ShapeRaycast,
    ::testing::Values(
        RayCase{"box_front",
                Box({0, 0, 5}, {0.5f, 0.5f, 0.5f}),
                {{0, 0, 0}, {0, 0, 1}},
                true,
                4.5f,
                {0, 0, -1}},
        RayCase{"box_side",
                Box({0, 0, 5}, {0.5f, 0.5f, 0.5f}),
                {{5, 0.2f, 5}, {-1, 0, 0}},
                true,
                4.5f,
                {1, 0, 0}},
        RayCase{"turned_box_face",
                Box({0, 0, 5}, {0.5f, 0.5f, 0.5f}, Quaternion::Euler(0, 45, 0)),
                {{0.1f, 0, 0}, {0, 0, 1}},
                true,
                5.0f - 0.5f * kRoot2 + 0.1f,
                Vector3(1, 0, -1).Normalized()},
        RayCase{"sphere_centre",
                SphereShape{{0, 0, 5}, 1},
                {{0, 0, 0}, {0, 0, 1}},
                true,
                4.0f,
                {0, 0, -1}},
        RayCase{"sphere_off_centre",
                SphereShape{{0, 0, 5}, 1},
                {{0.6f, 0, 0}, {0, 0, 1}},
                true,
                4.2f,
                {0.6f, 0, -0.8f}},
        RayCase{
            "starts_inside_box", Box({0, 0, 0}, {1, 1, 1}), {{0, 0, 0}, {0, 0, 1}}, false, 0, {}},
        RayCase{"starts_inside_sphere",
                SphereShape{{0, 0, 0}, 1},
                {{0.5f, 0, 0}, {1, 0, 0}},
                false,
                0,
                {}},
        RayCase{"box_behind",
                Box({0, 0, 5}, {0.5f, 0.5f, 0.5f}),
                {{0, 0, 0}, {0, 0, -1}},
                false,
                0,
                {}},
        RayCase{"sphere_behind", SphereShape{{0, 0, 5}, 1}, {{0, 0, 0}, {0, 0, -1}}, false, 0, {}},
        RayCase{"passes_beside_box",
                Box({0, 0, 5}, {0.5f, 0.5f, 0.5f}),
                {{0, 2, 0}, {0, 0, 1}},
                false,
                0,
                {}},
        RayCase{"zero_direction",
                Box({0, 0, 5}, {0.5f, 0.5f, 0.5f}),
                {{0, 0, 0}, {0, 0, 0}},
                false,
                0,
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeBounds, EncloseTurnedBoxesAndSpheres) {
  const engine::Bounds turned =
      engine::BoundsOf(Box({1, 2, 3}, {1, 1, 1}, Quaternion::Euler(0, 0, 45)));
  EXPECT_TRUE(Near(turned.center, Vector3(1, 2, 3)));
  // The turn about z widens the box along x and y only, so z keeps its half size of 1.
  EXPECT_TRUE(Near(turned.extents, Vector3(kRoot2, kRoot2, 1)));
  EXPECT_TRUE(Near(engine::BoundsOf(SphereShape{{0, 1, 0}, 2}).extents, Vector3(2, 2, 2)));
}

}  // namespace
