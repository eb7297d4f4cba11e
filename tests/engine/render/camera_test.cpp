/*
 * Checks how a camera turns its settings, pose and target size into matrices, and how those
 * matrices carry points between world, viewport and screen and give picking rays. Matrices can be
 * derived from the settings and transform or set directly, and the tests switch between both,
 * since the conversions must follow whichever is in force. In screen and viewport points z is the
 * distance ahead of the camera, while view space looks down minus z, so the sign flips between the
 * two. Parametrised suites run the conversions over known points and over several camera set-ups.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/engine.h"
#include "engine/math/math_expectations.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/render_texture.h"

namespace {

using engine::Camera;
using engine::Engine;
using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::testing::Near;

// A camera on a fresh engine whose screen is the default 1080 x 1920 portrait.
class CameraTest : public ::testing::Test {
 protected:
  // Leaves the camera's own settings at their defaults, which the expected values below rely on: a
  // 60 degree vertical field of view, near plane 0.3 and far plane 1000.
  Camera& MakeCamera(const Vector3& position = Vector3::zero(),
                     const Quaternion& rotation = Quaternion::identity()) {
    GameObject& object = engine_.CreateGameObject("camera");
    object.transform().SetPositionAndRotation(position, rotation);
    return *object.AddComponent<Camera>();
  }

  Engine engine_;
};

TEST_F(CameraTest, ProjectionFollowsTheSettingsUntilSetDirectly) {
  Camera& camera = MakeCamera();
  EXPECT_FLOAT_EQ(camera.aspect(), 1080.0f / 1920.0f);
  EXPECT_TRUE(Near(camera.projectionMatrix(),
                   Matrix4x4::Perspective(60.0f, 1080.0f / 1920.0f, 0.3f, 1000.0f)));

  // Neither the aspect nor the matrix may be cached: the new screen shape and field of view must
  // show in the next matrix read.
  engine_.screen().SetResolution(1920, 1080);
  camera.fieldOfView = 40.0f;
  EXPECT_TRUE(Near(camera.projectionMatrix(),
                   Matrix4x4::Perspective(40.0f, 1920.0f / 1080.0f, 0.3f, 1000.0f)));

  // A set aspect overrides the screen's until ResetAspect, after which the ratio follows the
  // screen again.
  camera.SetAspect(1.0f);
  EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
  camera.ResetAspect();
  EXPECT_FLOAT_EQ(camera.aspect(), 1920.0f / 1080.0f);

  const Matrix4x4 offAxis = Matrix4x4::Frustum(-0.1f, 0.3f, -0.2f, 0.2f, 0.3f, 50.0f);
  camera.SetProjectionMatrix(offAxis);
  camera.fieldOfView = 90.0f;  // a set matrix ignores the settings
  EXPECT_TRUE(camera.hasCustomProjection());
  EXPECT_TRUE(Near(camera.projectionMatrix(), offAxis));
  // The 90 degrees assigned while the matrix was overridden were kept, and take effect once it is
  // reset.
  camera.ResetProjectionMatrix();
  EXPECT_TRUE(Near(camera.projectionMatrix(),
                   Matrix4x4::Perspective(90.0f, 1920.0f / 1080.0f, 0.3f, 1000.0f)));

  camera.orthographic = true;
  camera.orthographicSize = 2.0f;
  // orthographicSize is half the height of the view, so a size of 2 at 1920 x 1080 gives a half
  // width of about 3.56.
  const float halfWidth = 2.0f * 1920.0f / 1080.0f;
  EXPECT_TRUE(Near(camera.projectionMatrix(),
                   Matrix4x4::Ortho(-halfWidth, halfWidth, -2.0f, 2.0f, 0.3f, 1000.0f)));
}

TEST_F(CameraTest, ViewMatrixLooksDownMinusZAndIgnoresScale) {
  Camera& camera = MakeCamera({1, 2, 3}, Quaternion::Euler(0, 90, 0));  // looks along +x
  // If the scale entered the view matrix, the point ten units ahead would come out at about 3.33
  // instead of 10.
  camera.transform().SetLocalScale({3, 3, 3});
  const Matrix4x4 view = camera.worldToCameraMatrix();
  EXPECT_TRUE(Near(view.MultiplyPoint3x4({11, 2, 3}), Vector3(0, 0, -10)));  // ten ahead
  EXPECT_TRUE(Near(view.MultiplyPoint3x4({1, 2, 2}), Vector3(1, 0, 0)));     // camera's right is -z
  EXPECT_TRUE(Near(view.MultiplyPoint3x4({1, 5, 3}), Vector3(0, 3, 0)));
  EXPECT_TRUE(Near(camera.cameraToWorldMatrix().MultiplyPoint3x4({0, 0, -10}), Vector3(11, 2, 3)));

  // Shifts the world origin to z = -5 in view space, so it appears in the viewport centre at
  // distance 5. Moving the transform afterwards must not change that.
  const Matrix4x4 custom = Matrix4x4::Translate({0, 0, -5});
  camera.SetWorldToCameraMatrix(custom);
  camera.transform().SetPosition({100, 0, 0});
  EXPECT_TRUE(Near(camera.worldToCameraMatrix(), custom));
  EXPECT_TRUE(Near(camera.WorldToViewportPoint({0, 0, 0}), Vector3(0.5f, 0.5f, 5.0f)));
  camera.ResetWorldToCameraMatrix();
  // The reset view uses the transform as it is now, at x = 100 and still facing +x, so x = 110 is
  // ten ahead.
  EXPECT_TRUE(Near(camera.worldToCameraMatrix().MultiplyPoint3x4({110, 0, 0}), Vector3(0, 0, -10)));
}

// A world point and its pixel position on the 1080 x 1920 screen, counted from the lower left,
// with z as the distance ahead.
struct KnownPointCase {
  const char* name;
  Vector3 world;
  Vector3 screen;
};

class CameraKnownPoints : public CameraTest,
                          public ::testing::WithParamInterface<KnownPointCase> {};

TEST_P(CameraKnownPoints, PerspectiveMapsEdgesOfTheViewToScreenEdges) {
  Camera& camera = MakeCamera();
  // Run both ways, so an error in one direction cannot be hidden by the same error in its inverse.
  // The first tolerance is in pixels, the second in world units.
  EXPECT_TRUE(Near(camera.WorldToScreenPoint(GetParam().world), GetParam().screen, 1e-2f));
  EXPECT_TRUE(Near(camera.ScreenToWorldPoint(GetParam().screen), GetParam().world, 1e-3f));
}

// Half of the 60 degree view is 30 degrees, so at distance 10 the top edge lies at 10 * tan(30°),
// about 5.77. The portrait aspect of 0.5625 then puts the side edge at about 3.25. At distance 20
// both double, which the last known point uses.
const float kHalfHeightAt10 = 10.0f * std::tan(30.0f * engine::kDeg2Rad);
const float kHalfWidthAt10 = kHalfHeightAt10 * 1080.0f / 1920.0f;

INSTANTIATE_TEST_SUITE_P(
    Camera, CameraKnownPoints,
    ::testing::Values(
        KnownPointCase{"centre", {0, 0, 10}, {540, 960, 10}},
        KnownPointCase{"top_edge", {0, kHalfHeightAt10, 10}, {540, 1920, 10}},
        KnownPointCase{"bottom_left", {-kHalfWidthAt10, -kHalfHeightAt10, 10}, {0, 0, 10}},
        KnownPointCase{"right_edge_far", {2 * kHalfWidthAt10, 0, 20}, {1080, 960, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RoundTripCase {
  const char* name;
  std::function<void(Camera&)> setUp;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CameraRoundTrip, WorldToScreenAndBackGivesThePoint) {
  // Turning about all three axes makes a swapped axis or a wrong sign show up in the results.
  Camera& camera = MakeCamera({3, 2, 1}, Quaternion::Euler(20, 135, 10));
  GetParam().setUp(camera);
  // Points given in view terms (x, y, distance ahead) so that they are in front of every camera.
  for (const Vector3& ahead :
       {Vector3(0, 0, 5), Vector3(1, -2, 8), Vector3(-3, 1, 20), Vector3(0.2f, 0.1f, 0.5f)}) {
    // The distance ahead is negated because view space looks down minus z. Going through the
    // camera's own matrix keeps the points in front even when the case replaces the view.
    const Vector3 world =
        camera.cameraToWorldMatrix().MultiplyPoint3x4({ahead.x, ahead.y, -ahead.z});
    const Vector3 screen = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(screen.z, ahead.z, 1e-3f);
    EXPECT_TRUE(Near(camera.ScreenToWorldPoint(screen), world, 2e-3f)) << "ahead " << ahead;
    const Vector3 viewport = camera.WorldToViewportPoint(world);
    EXPECT_TRUE(Near(camera.ViewportToWorldPoint(viewport), world, 2e-3f)) << "ahead " << ahead;
    // The ray through the screen point passes through the world point.
    const engine::Ray ray = camera.ScreenPointToRay(screen);
    // Projects the point onto the ray to get its distance from the origin, which holds only for a
    // unit-length direction. GetPoint then returns the same point only if the ray passes through
    // it.
    const float along = Vector3::Dot(world - ray.origin, ray.direction);
    EXPECT_TRUE(Near(ray.GetPoint(along), world, 2e-3f)) << "ahead " << ahead;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Camera, CameraRoundTrip,
    ::testing::Values(RoundTripCase{"perspective", [](Camera&) {}},
                      RoundTripCase{"narrow_landscape",
                                    [](Camera& c) {
                                      c.fieldOfView = 25.0f;
                                      c.SetAspect(2.0f);
                                    }},
                      RoundTripCase{"orthographic",
                                    [](Camera& c) {
                                      c.orthographic = true;
                                      // At this size the portrait view is only about 1.69 wide to
                                      // each side, so the point at x = -3 lands left of the
                                      // screen, near pixel -420. The conversions must therefore
                                      // not clamp.
                                      c.orthographicSize = 3.0f;
                                    }},
                      RoundTripCase{"off_axis_projection",
                                    [](Camera& c) {
                                      // Left and right differ in size, so the view's centre line
                                      // is off the camera's axis and the way back must undo that
                                      // offset too.
                                      c.SetProjectionMatrix(Matrix4x4::Frustum(-0.1f, 0.3f, -0.05f,
                                                                               0.2f, 0.3f, 100.0f));
                                    }},
                      RoundTripCase{"off_axis_projection_and_view",
                                    [](Camera& c) {
                                      c.SetProjectionMatrix(Matrix4x4::Frustum(-0.4f, 0.1f, -0.3f,
                                                                               0.05f, 0.2f, 80.0f));
                                      // The view no longer matches the transform, so the
                                      // conversions and the ray have to come from the matrix.
                                      c.SetWorldToCameraMatrix(
                                          Matrix4x4::Rotate(Quaternion::Euler(10, -30, 5)) *
                                          Matrix4x4::Translate({-1, -4, 2}));
                                    }},
                      RoundTripCase{"render_texture_target",
                                    [](Camera& c) {
                                      // Pixel size and aspect now come from the 640 x 480 texture
                                      // instead of the portrait screen.
                                      c.targetTexture =
                                          std::make_shared<engine::RenderTexture>(640, 480, 24);
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, OffAxisFrustumCentresItsOwnAxis) {
  Camera& camera = MakeCamera();
  // A frustum from straight ahead to 45 degrees right: its centre line runs at 26.6 degrees.
  camera.SetProjectionMatrix(Matrix4x4::Frustum(0.0f, 1.0f, -0.5f, 0.5f, 1.0f, 100.0f));
  // With the near plane at 1, x runs from 0 to 1 there and from 0 to 10 at distance 10. So x = 5
  // is the viewport's centre and x = 0 its left edge.
  EXPECT_TRUE(Near(camera.WorldToViewportPoint({0.5f * 10, 0, 10}), Vector3(0.5f, 0.5f, 10)));
  EXPECT_TRUE(Near(camera.WorldToViewportPoint({0, 0, 10}), Vector3(0.0f, 0.5f, 10)));
  const engine::Ray centre = camera.ViewportPointToRay({0.5f, 0.5f, 0});
  EXPECT_TRUE(Near(centre.direction, Vector3(0.5f, 0, 1).Normalized()));
  EXPECT_NEAR(centre.origin.z, 1.0f, 1e-4f);  // starts on the near plane
}

TEST_F(CameraTest, RayFromTheScreenCentreStartsOnTheNearPlaneAndHitsWhatIsInFront) {
  Camera& camera = MakeCamera({0, 0, -10});
  camera.gameObject().SetTag(Camera::kMainCameraTag);
  GameObject& target = engine_.CreateGameObject("target");
  target.transform().SetPosition({0, 0, 5});
  target.AddComponent<engine::BoxCollider>();
  // Stands four units to the side, out of the central ray's path, so the first cast can only find
  // the target.
  GameObject& aside = engine_.CreateGameObject("aside");
  aside.transform().SetPosition({4, 0, 5});
  aside.AddComponent<engine::BoxCollider>();

  Camera* main = Camera::main();
  ASSERT_EQ(main, &camera);
  const engine::Ray ray = main->ScreenPointToRay({540, 960, 0});
  // The camera stands at z = -10 and its near plane is 0.3 ahead, which gives -9.7.
  EXPECT_TRUE(Near(ray.origin, Vector3(0, 0, -9.7f)));
  EXPECT_TRUE(Near(ray.direction, Vector3::forward()));
  const auto hit = engine::Physics::Raycast(ray);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), &target);
  // Distance is measured from the near plane, not the camera: the box's front face is at z = 4.5,
  // and 4.5 + 9.7 = 14.2.
  EXPECT_NEAR(hit->distance, 14.2f, 1e-4f);

  // The screen point of the other box's centre finds that box instead.
  const auto asideHit =
      engine::Physics::Raycast(main->ScreenPointToRay(main->WorldToScreenPoint({4, 0, 5})));
  ASSERT_TRUE(asideHit.has_value());
  EXPECT_EQ(&asideHit->collider->gameObject(), &aside);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  MakeCamera();  // untagged
  Camera& disabled = MakeCamera();
  disabled.gameObject().SetTag("MainCamera");
  disabled.SetEnabled(false);
  Camera& inactive = MakeCamera();
  inactive.gameObject().SetTag("MainCamera");
  inactive.gameObject().SetActive(false);
  // Each camera so far fails one condition: no tag, not enabled, or an inactive object. With no
  // candidate the result is null.
  EXPECT_EQ(Camera::main(), nullptr);

  Camera& tagged = MakeCamera();
  tagged.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &tagged);
  EXPECT_EQ(Camera::main(engine_), &tagged);
  inactive.gameObject().SetActive(true);
  // Once active again, the earlier camera wins over the tagged one, although it was activated
  // last.
  EXPECT_EQ(Camera::main(), &inactive);
}

TEST_F(CameraTest, PixelSizeIsTheTargetTexturesOrTheScreens) {
  Camera& camera = MakeCamera();
  EXPECT_EQ(camera.pixelWidth(), 1080);
  EXPECT_EQ(camera.pixelHeight(), 1920);
  camera.targetTexture = std::make_shared<engine::RenderTexture>(256, 128, 16);
  EXPECT_EQ(camera.pixelWidth(), 256);
  EXPECT_EQ(camera.pixelHeight(), 128);
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
  // x and y scale by the texture's size, 0.5 * 256 = 128 and 0.25 * 128 = 32, while z passes
  // through unchanged.
  EXPECT_TRUE(Near(camera.ViewportToScreenPoint({0.5f, 0.25f, 3}), Vector3(128, 32, 3)));
}

}  // namespace
