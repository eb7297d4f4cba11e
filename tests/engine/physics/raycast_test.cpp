/*
 * Casts rays at colliders along the z axis and checks which one is reported and at what distance.
 * The static Physics queries take no engine argument and use the running one, so the fixture keeps
 * an engine alive for each of its tests, while the last test runs without one on purpose. Expected
 * distances follow from unit boxes: a box centred at z has its near face at z - 0.5. Layer names
 * are static state as well and are put back after each fixture test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/math/math_expectations.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "platform/capture_log_sink.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::Vector3;
using engine::testing::Near;

// Unit boxes on the +z axis, looked at by a ray from the origin along +z.
class RaycastTest : public ::testing::Test {
 protected:
  // Position and layer are set before the collider is added, so it starts out in its final place.
  // The reference is usable only while the object lives in engine_.
  BoxCollider& Box(const char* name, float z, int layer = 0) {
    GameObject& object = engine_.CreateGameObject(name);
    object.transform().SetPosition({0, 0, z});
    object.SetLayer(layer);
    return *object.AddComponent<BoxCollider>();
  }
  // A miss becomes "nothing", so hits and misses can be compared the same way and an empty
  // optional is not dereferenced.
  static const char* NameOfHit(const std::optional<engine::RaycastHit>& hit) {
    return hit ? hit->collider->name().c_str() : "nothing";
  }

  // SetLayerName changes names for the whole process. Without this reset, a layer named in one
  // test would still be named in the next.
  void TearDown() override { engine::LayerMask::ResetLayerNames(); }

  engine::Engine engine_;
  const Ray forward_{Vector3::zero(), Vector3::forward()};
};

TEST_F(RaycastTest, TheNearestColliderIsHit) {
  // The far box is created first, so returning colliders in creation order would fail both the
  // single and the sorted query.
  Box("far", 10);
  BoxCollider& near = Box("near", 5);
  const auto hit = Physics::Raycast(forward_);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &near);
  EXPECT_EQ(hit->transform, &near.transform());
  // The near face lies at 5 - 0.5 = 4.5, and its normal points back towards the ray's origin.
  EXPECT_TRUE(Near(hit->point, Vector3(0, 0, 4.5f)));
  EXPECT_TRUE(Near(hit->normal, Vector3(0, 0, -1)));
  EXPECT_FLOAT_EQ(hit->distance, 4.5f);

  const auto all = Physics::RaycastAll(forward_);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_STREQ(all[0].collider->name().c_str(), "near");
  EXPECT_STREQ(all[1].collider->name().c_str(), "far");
}

TEST_F(RaycastTest, RaysMissWhatIsBehindBesideOrOutOfReach) {
  Box("box", 5);
  EXPECT_FALSE(Physics::Raycast({Vector3::zero(), Vector3::back()}).has_value());
  // The box reaches only 0.5 to each side, so a parallel ray at x = 2 passes it.
  EXPECT_FALSE(Physics::Raycast({{2, 0, 0}, Vector3::forward()}).has_value());
  // The face is at 4.5. A reach of 4.4 falls short, while 4.5 hits, so the maximum distance is
  // inclusive.
  EXPECT_FALSE(Physics::Raycast(forward_, 4.4f).has_value());
  EXPECT_TRUE(Physics::Raycast(forward_, 4.5f).has_value());
  // A ray starting inside a collider does not hit it.
  EXPECT_FALSE(Physics::Raycast({{0, 0, 5}, Vector3::forward()}).has_value());
}

TEST_F(RaycastTest, OnlyLayersInTheMaskAreHit) {
  engine::LayerMask::SetLayerName(8, "ContentDownloadButton");
  Box("button", 5, 8);
  Box("wall", 10, 0);
  // This is the nearest of the three, at z = 2, so it would win under a mask that contains its
  // layer.
  Box("ignored", 2, engine::LayerMask::NameToLayer("Ignore Raycast"));

  EXPECT_STREQ(NameOfHit(Physics::Raycast(forward_)),
               "button");  // the default mask skips "Ignore Raycast"
  EXPECT_STREQ(NameOfHit(Physics::Raycast(forward_, 100,
                                          engine::LayerMask::GetMask({"ContentDownloadButton"}))),
               "button");
  EXPECT_STREQ(NameOfHit(Physics::Raycast(forward_, 100, engine::LayerMask::GetMask({"Default"}))),
               "wall");
  EXPECT_STREQ(NameOfHit(Physics::Raycast(forward_, 100, Physics::kAllLayers)), "ignored");
  // An empty mask selects no layer, so even boxes straight ahead are missed.
  EXPECT_STREQ(NameOfHit(Physics::Raycast(forward_, 100, 0)), "nothing");
}

// One row of the trigger table: the world's setting, the query's own choice and the name of the
// box that should be hit. The row's name becomes the suffix of the test's name.
struct TriggerQueryCase {
  const char* name;
  bool worldHitsTriggers;
  QueryTriggerInteraction interaction;
  const char* expected;
};

class RaycastTriggers : public RaycastTest,
                        public ::testing::WithParamInterface<TriggerQueryCase> {};

TEST_P(RaycastTriggers, TriggersAreHitAsTheQueryAsks) {
  // The trigger stands in front, so "solid" as a result means that the ray passed through it.
  Box("trigger", 5).isTrigger = true;
  Box("solid", 10);
  engine_.system<engine::PhysicsWorld>().queriesHitTriggers = GetParam().worldHitsTriggers;
  EXPECT_STREQ(NameOfHit(Physics::Raycast(forward_, Physics::kInfinity,
                                          Physics::kDefaultRaycastLayers, GetParam().interaction)),
               GetParam().expected);
}

// The Ignore and Collide rows set the world flag to the opposite of what they expect, which proves
// that the query's choice overrides it. Only UseGlobal follows the flag.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastTriggers,
    ::testing::Values(
        TriggerQueryCase{"global_on", true, QueryTriggerInteraction::UseGlobal, "trigger"},
        TriggerQueryCase{"global_off", false, QueryTriggerInteraction::UseGlobal, "solid"},
        TriggerQueryCase{"ignore", true, QueryTriggerInteraction::Ignore, "solid"},
        TriggerQueryCase{"collide", false, QueryTriggerInteraction::Collide, "trigger"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
  BoxCollider& near = Box("near", 5);
  Box("far", 10);
  near.SetEnabled(false);
  EXPECT_STREQ(NameOfHit(Physics::Raycast(forward_)), "far");
  near.SetEnabled(true);
  EXPECT_STREQ(NameOfHit(Physics::Raycast(forward_)), "near");

  GameObject& parent = engine_.CreateGameObject("parent");
  near.transform().SetParent(&parent.transform());
  // The near box's own active flag is not touched; it drops out of the query because its parent is
  // inactive.
  parent.SetActive(false);
  EXPECT_STREQ(NameOfHit(Physics::Raycast(forward_)), "far");
  parent.SetActive(true);
  EXPECT_STREQ(NameOfHit(Physics::Raycast(forward_)), "near");
}

TEST_F(RaycastTest, CollidersFollowTheirTransforms) {
  GameObject& ball = engine_.CreateGameObject("ball");
  ball.transform().SetPosition({0, 0, 5});
  ball.transform().SetLocalScale({2, 1, 1});  // the sphere takes the largest axis: radius 1
  // The centre moves to 5 + 0.5 = 5.5 and the radius is 1, so the surface is met at 4.5.
  ball.AddComponent<engine::SphereCollider>()->center = {0, 0, 0.5f};
  const auto hit = Physics::Raycast(forward_);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);

  BoxCollider& box = Box("box", 3);
  box.size = {1, 1, 2};
  // Unturned, the box would be 2 deep and its face at z = 2. Turned, it is 1 deep, so the face is
  // at 2.5, and from x = -5 the end at x = -1 is 4 away.
  box.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));  // its long axis along x
  EXPECT_NEAR(Physics::Raycast(forward_)->distance, 2.5f, 1e-4f);
  EXPECT_NEAR(Physics::Raycast({{-5, 0, 3}, Vector3::right()})->distance, 4.0f, 1e-4f);
}

TEST_F(RaycastTest, ColliderCastIgnoresLayersAndState) {
  BoxCollider& box = Box("box", 5, engine::LayerMask::NameToLayer("Ignore Raycast"));
  box.SetEnabled(false);
  const auto hit = box.Raycast(forward_, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &box);
  // The distance limit still holds for a cast against a single collider: the face is at 4.5,
  // beyond 4.
  EXPECT_FALSE(box.Raycast(forward_, 4).has_value());
}

TEST(PhysicsWithoutEngine, QueriesAreLoggedAndFindNothing) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scope(log);
  // The test means nothing if an engine is still alive, so this precondition stops it at once.
  ASSERT_EQ(engine::Engine::Current(), nullptr);
  EXPECT_FALSE(Physics::Raycast({Vector3::zero(), Vector3::forward()}).has_value());
  EXPECT_TRUE(Physics::RaycastAll({Vector3::zero(), Vector3::forward()}).empty());
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "Physics.Raycast: no engine is running"));
}

}  // namespace
