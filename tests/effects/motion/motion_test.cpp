/*
 * Checks components that turn objects, raise events by distance or swap materials, in the scene
 * with the main camera at the origin. Rotations are compared as angles between quaternions, with
 * tolerances for rounding, after a known number of 1/60 second frames. Components that read their
 * surroundings when they become active are added to an inactive object, which is switched on once
 * everything they need is there.
 */
#include <gtest/gtest.h>

#include "effects/motion/proximity_event.h"
#include "effects/motion/reality_plane_material_changer.h"
#include "effects/motion/rotate_loading_icon.h"
#include "effects/motion/rotate_to_camera.h"
#include "effects/motion/wiggle_rotation.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/ui/rect_transform.h"
#include "motion_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class MotionComponentsTest : public testing_effects::MotionTest {};

TEST_F(MotionComponentsTest, WiggleWithoutRoomTurnsToTheIdentityAndStaysThere) {
  // A fixed seed makes the random start the same in every run.
  engine::Random::InitState(7);
  auto* wiggle = Object("sign").AddComponent<WiggleRotation>();
  wiggle->speedRotate = 90;
  // The random start is already applied when AddComponent returns, before any frame.
  EXPECT_GT(Quaternion::Angle(wiggle->transform().localRotation(), Quaternion::identity()), 1.0f)
      << "a random start";
  // 90 degrees a second: any start is reached within two seconds, and then it stays.
  Frames(130);
  // No two orientations are more than 180 degrees apart, which takes 120 frames at 90 degrees a
  // second; 130 leave some room.
  EXPECT_LT(Quaternion::Angle(wiggle->transform().localRotation(), Quaternion::identity()), 1e-2f);
  Frames(30);
  EXPECT_LT(Quaternion::Angle(wiggle->transform().localRotation(), Quaternion::identity()), 1e-2f);
}

TEST_F(MotionComponentsTest, WiggleWandersWithinItsAngleAtItsSpeed) {
  engine::GameObject& object = Object("sign");
  auto* wiggle = object.AddComponent<WiggleRotation>();
  // Adding the component has already given the object a random rotation. It is switched off,
  // turned back to the identity and configured without a random start before it is enabled again.
  wiggle->SetEnabled(false);
  object.transform().SetLocalRotation(Quaternion::identity());
  wiggle->startRandom = false;
  wiggle->maxAngle = 20;
  wiggle->speedRotate = 30;
  wiggle->SetEnabled(true);
  Quaternion last = object.transform().localRotation();
  float travelled = 0;
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1);
    const Quaternion now = object.transform().localRotation();
    const float step = Quaternion::Angle(last, now);
    // 30 degrees a second are 0.5 degrees a frame, so 240 frames can cover 120 degrees at most.
    // The final check asks for more than 30 of them.
    EXPECT_LE(step, 30.0f / 60 + 1e-3f);
    travelled += step;
    // Within 20 degrees on each of three axes: at most about 35 degrees from the identity.
    EXPECT_LE(Quaternion::Angle(now, Quaternion::identity()), 36.0f);
    last = now;
  }
  EXPECT_GT(travelled, 30.0f) << "it keeps moving from target to target";
}

TEST_F(MotionComponentsTest, TheLoadingIconTurnsAFullTurnEveryRotationSeconds) {
  engine::GameObject& icon = Object("icon");
  icon.AddComponent<RotateLoadingIcon>();
  engine::GameObject& uiIcon = Object("uiIcon");
  // The RectTransform is there before the icon component is added, which makes this object an
  // interface element.
  engine::RectTransform::Of(uiIcon);
  uiIcon.AddComponent<RotateLoadingIcon>();
  // The angles are taken after this frame, so that just the 60 following ones are measured: 360 /
  // 5 = 72 degrees.
  Frames(1);  // started
  const Quaternion before = icon.transform().localRotation();
  const Quaternion uiBefore = uiIcon.transform().localRotation();
  Frames(60);
  // 72 degrees a second at the default 5 seconds a turn, about z: counter-clockwise for an
  // object, the other way for an interface element.
  EXPECT_NEAR(Quaternion::Angle(before, icon.transform().localRotation()), 72.0f, 0.01f);
  // Quaternion::Angle has no sign and gives 72 for both directions. The z angle of the relative
  // rotation tells them apart, as a turn of -72 reads as 288.
  const auto turn = [](const Quaternion& from, const Quaternion& to) {
    return (Quaternion::Inverse(from) * to).EulerAngles().z;
  };
  EXPECT_NEAR(turn(before, icon.transform().localRotation()), 72.0f, 0.01f);
  EXPECT_NEAR(turn(uiBefore, uiIcon.transform().localRotation()), 360.0f - 72.0f, 0.01f);
  EXPECT_NEAR(Quaternion::Angle(uiBefore, uiIcon.transform().localRotation()), 72.0f, 0.01f);
}

// A page lying face up (its forward, the normal, pointing down into it) with a sign on it.
TEST_F(MotionComponentsTest, TheSignTurnsOnlyAboutThePageNormalToFaceTheViewer) {
  engine::GameObject& page = Object("page");
  page.transform().SetPosition({0, -1, 3});
  page.transform().SetRotation(Quaternion::Euler(90, 0, 0));
  engine::GameObject& sign = Object("sign");
  // With false the sign keeps its local values under the new parent, so it lies in the page's
  // plane.
  sign.transform().SetParent(&page.transform(), false);
  sign.transform().SetLocalPosition({0.2f, 0.1f, 0});
  sign.AddComponent<RotateToCamera>();
  for (const Vector3 cameraAt : {Vector3(0, 0, 0), Vector3(4, 2, 3), Vector3(-3, 1, 6)}) {
    SCOPED_TRACE(cameraAt.x);
    engine::Camera::main(engine_)->transform().SetPosition(cameraAt);
    Frames(1);
    const Vector3 f = page.transform().forward();
    const Vector3 p = sign.transform().position();
    // It looks along the page, towards the camera's place projected onto its plane.
    const Vector3 c = cameraAt - f * Vector3::Dot(cameraAt - p, f);
    // For the camera at the origin, f is (0, -1, 0) and the sign is at height -1. The dot product
    // is -1, so c is (0, -1, 0): the camera's place brought down to the sign's height.
    EXPECT_NEAR(Vector3::Dot(sign.transform().forward(), f), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(sign.transform().forward(), c - p), 0.0f, 0.05f);
    EXPECT_NEAR(Vector3::Angle(sign.transform().up(), -f), 0.0f, 0.05f);
  }
}

// The camera is at the origin, so the object's position gives the distance directly. Starting at
// 30 counts as a change to far and raises one event; the further frames at the same distance raise
// none.
TEST_F(MotionComponentsTest, ProximityRaisesOneEventPerCrossingOfTheThreshold) {
  engine::GameObject& object = Object("statue");
  object.transform().SetPosition({0, 0, 30});
  auto* proximity = object.AddComponent<ProximityEvent>();
  int near = 0;
  int far = 0;
  proximity->DoWhenNear.AddListener([&] { ++near; });
  proximity->DoWhenFar.AddListener([&] { ++far; });
  Frames(3);
  EXPECT_EQ(far, 1);
  EXPECT_EQ(near, 0);
  object.transform().SetPosition({0, 0, 20});
  Frames(3);
  EXPECT_EQ(near, 1);
  object.transform().SetPosition({0, 0, 25});  // at the threshold is near
  Frames(3);
  EXPECT_EQ(near, 1);
  EXPECT_EQ(far, 1);
  // 26 units straight up: height counts towards the distance as well.
  object.transform().SetPosition({0, 26, 0});
  Frames(1);
  EXPECT_EQ(far, 2);
}

TEST_F(MotionComponentsTest, EveryMaterialOnTheRealityPlaneKeepsShowingTheCameraFeed) {
  auto feed = std::make_shared<engine::Texture2D>(4, 4);
  auto original = std::make_shared<engine::Material>("Unlit/Texture");
  original->SetMainTexture(feed);
  auto tinted = std::make_shared<engine::Material>("Unlit/Texture");
  engine::GameObject& plane = Object("plane");
  // The renderer must hold its material before the changer becomes active, since the changer takes
  // both the original material and the camera feed from it at that moment.
  plane.SetActive(false);
  plane.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(original);
  auto* changer = plane.AddComponent<RealityPlaneMaterialChanger>();
  plane.SetActive(true);
  EXPECT_EQ(changer->originalMaterial, original);
  EXPECT_TRUE(changer->IsOriginalMaterial());
  EXPECT_EQ(changer->RealityTexture(), feed);

  changer->ChangeMaterial(tinted);
  EXPECT_EQ(changer->CurrentMaterial(), tinted);
  EXPECT_FALSE(changer->IsOriginalMaterial());
  // The tinted material had no texture of its own; ChangeMaterial handed it the feed.
  EXPECT_EQ(tinted->mainTexture(), feed);
  changer->ResetOriginalMaterial();
  EXPECT_TRUE(changer->IsOriginalMaterial());
  EXPECT_EQ(original->mainTexture(), feed);
}

TEST_F(MotionComponentsTest, AConfiguredOriginalMaterialIsPutOnThePlaneWithTheFeed) {
  auto feed = std::make_shared<engine::Texture2D>(4, 4);
  auto shown = std::make_shared<engine::Material>("Unlit/Texture");
  shown->SetMainTexture(feed);
  auto configured = std::make_shared<engine::Material>("Unlit/Texture");
  engine::GameObject& plane = Object("plane");
  plane.SetActive(false);
  plane.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shown);
  // Set while the plane is inactive, so the changer finds it on activation. The feed exists just
  // on the shown material, so it has to be read from there before the configured one takes its
  // place.
  plane.AddComponent<RealityPlaneMaterialChanger>()->originalMaterial = configured;
  plane.SetActive(true);
  EXPECT_EQ(plane.GetComponent<engine::MeshRenderer>()->sharedMaterial(), configured);
  EXPECT_EQ(configured->mainTexture(), feed);
}

}  // namespace
