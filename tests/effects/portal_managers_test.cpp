// The doorways: when the hidden world draws only through the doorway, everywhere, or not at all,
// as the camera (and the trigger ball it carries) moves about the plane.
#include <gtest/gtest.h>

#include "effects/portals/portal_manager.h"
#include "effects/portals/portal_manager_360.h"
#include "portal_fixture.h"

namespace effects_test {
namespace {

using effects::kStencilAlways;
using effects::kStencilEqual;
using effects::kStencilNever;
using effects::kStencilNotEqual;

class PortalManagerTest : public PortalFixture {
 protected:
  PortalManagerTest() {
    content_ = &Content("Room", 2);
    doorway_ = Volume("Doorway").AddComponent<PortalManager>();
    doorway_->PortalContent = content_;
  }
  engine::GameObject* content_;
  PortalManager* doorway_;
};

// Offsets against the switching distance 0.5: only a camera whose trigger ball has entered the
// doorway's volume goes inside; going back to 0.5 or more is outside again. A visitor without the
// tag keeps the per-step evaluation running but switches nothing in by itself.
TEST_F(PortalManagerTest, TheCameraOffsetSwitchesInsideOnlyAfterEntering) {
  engine::GameObject& visitor = engine_.CreateGameObject("Visitor");
  visitor.AddComponent<engine::SphereCollider>()->radius = 0.1f;
  auto* probeBall = probe_->GetComponent<engine::SphereCollider>();
  probeBall->SetEnabled(false);
  Step();
  EXPECT_EQ(Stencil(*content_, 0), kStencilEqual);
  EXPECT_EQ(Stencil(*content_, 1), kStencilEqual);

  struct Move {
    float y;
    bool probe;
    int stencil;
  };
  for (const Move move : {Move{0.6f, false, kStencilEqual}, Move{0.4f, false, kStencilEqual},
                          Move{0.4f, true, kStencilAlways}, Move{0.5f, true, kStencilEqual},
                          Move{-0.3f, true, kStencilAlways}}) {
    SCOPED_TRACE(::testing::Message() << "camera at " << move.y << (move.probe ? " entered" : ""));
    probeBall->SetEnabled(move.probe);
    MoveCamera(move.y);
    Step(2);
    EXPECT_FLOAT_EQ(doorway_->camPosInPortal, move.y);
    EXPECT_EQ(doorway_->enteredPortal, move.probe);
    EXPECT_EQ(doorway_->isInside, move.stencil == kStencilAlways);
    EXPECT_EQ(Stencil(*content_, 0), move.stencil);
    EXPECT_EQ(Stencil(*content_, 1), move.stencil);
  }
}

// A round doorway measures along its local z; with selfPatterns the first material of every
// renderer under the content is switched (and shared users follow).
TEST_F(PortalManagerTest, RoundDoorwaysMeasureAlongZAndSelfPatternsReachEveryRenderer) {
  engine::GameObject& ornament = Content("Ornament", 2);
  ornament.transform().SetParent(&content_->transform(), false);
  doorway_->selfPatterns = true;
  doorway_->isRoundPortal = true;
  doorway_->transform().SetEulerAngles({90.f, 0.f, 0.f});  // local z points down the world y
  Step();
  WalkTo(-0.8f);
  Step();
  EXPECT_NEAR(doorway_->camPosInPortal, 0.8f, 1e-5);
  EXPECT_FALSE(doorway_->isInside);
  WalkTo(0.3f);
  Step();
  EXPECT_NEAR(doorway_->camPosInPortal, -0.3f, 1e-5);
  EXPECT_TRUE(doorway_->isInside);
  EXPECT_EQ(Stencil(*content_, 0), kStencilAlways);
  EXPECT_EQ(Stencil(ornament, 0), kStencilAlways);
  // Only the first material of each renderer.
  for (const engine::GameObject* object : {content_, &ornament})
    EXPECT_FALSE(object->GetComponent<engine::MeshRenderer>()->sharedMaterials()[1]->HasProperty(
        effects::kStencilComp));
}

class PortalManager360Test : public PortalFixture {
 protected:
  PortalManager360Test() {
    panorama_ = &Content("Panorama");
    twinPanorama_ = &Content("Twin panorama");
    doorway_ = Doorway("Doorway", *panorama_);
    twin_ = Doorway("Twin", *twinPanorama_);
    twin_->transform().SetPosition({20.f, 0.f, 0.f});
    doorway_->TwinPortal = twin_;
  }
  PortalManager360* Doorway(const char* name, engine::GameObject& content) {
    engine::GameObject& plane = Volume(name);
    plane.SetActive(false);
    plane.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>("Unlit/Color"));
    auto* doorway = plane.AddComponent<PortalManager360>();
    doorway->PortalContent = &content;
    plane.SetActive(true);
    return doorway;
  }
  static int Cull(const PortalManager360& doorway) {
    return doorway.planeMaterial()->GetInt(effects::kCullMode);
  }
  engine::GameObject* panorama_;
  engine::GameObject* twinPanorama_;
  PortalManager360* doorway_;
  PortalManager360* twin_;
};

// Walking in through the plane and back out: near the plane the panorama is drawn whole (from
// outside) or not at all (from inside); beyond it, inside, the panorama fills everything but
// the two-sided doorway, also after turning back from the plane's edge; back at the switching
// distance both this doorway and its twin are outside.
TEST_F(PortalManager360Test, WalkingThroughThePlaneAndBack) {
  EXPECT_EQ(Stencil(*panorama_), kStencilEqual);
  EXPECT_EQ(Cull(*doorway_), effects::kCullBack);
  struct Move {
    float y;
    bool inside;
    int stencil;
    int cull;
  };
  for (const Move move : {Move{0.5f, false, kStencilEqual, effects::kCullBack},
                          Move{0.05f, false, kStencilAlways, effects::kCullBack},
                          Move{-0.2f, true, kStencilNotEqual, effects::kCullOff},
                          Move{-0.05f, true, kStencilNever, effects::kCullOff},
                          Move{-0.5f, true, kStencilNotEqual, effects::kCullOff}}) {
    SCOPED_TRACE(::testing::Message() << "camera at " << move.y);
    WalkTo(move.y);
    Step();
    EXPECT_EQ(doorway_->isTouchingPortal, true);
    EXPECT_EQ(doorway_->isInside, move.inside);
    EXPECT_EQ(Stencil(*panorama_), move.stencil);
    EXPECT_EQ(Cull(*doorway_), move.cull);
  }
  twin_->OccludePortal(true);
  EXPECT_EQ(Stencil(*twinPanorama_), kStencilNotEqual);
  WalkTo(0.2f);
  EXPECT_FALSE(doorway_->isInside);
  EXPECT_EQ(Stencil(*panorama_), kStencilEqual);
  EXPECT_EQ(Cull(*doorway_), effects::kCullBack);
  EXPECT_FALSE(twin_->isInside);
  EXPECT_EQ(Stencil(*twinPanorama_), kStencilEqual);
  EXPECT_EQ(Cull(*twin_), effects::kCullBack);
}

// Without the camera's trigger ball in the volume nothing switches, wherever the camera is.
TEST_F(PortalManager360Test, NothingSwitchesUntilTheCameraBallTouchesTheVolume) {
  engine::GameObject& visitor = engine_.CreateGameObject("Visitor");
  visitor.AddComponent<engine::SphereCollider>()->radius = 0.1f;
  probe_->GetComponent<engine::SphereCollider>()->SetEnabled(false);
  for (float y : {0.05f, -0.5f}) {
    WalkTo(y);
    Step();
    EXPECT_FLOAT_EQ(doorway_->camPosInPortal, y);
    EXPECT_FALSE(doorway_->isInside);
    EXPECT_EQ(Stencil(*panorama_), kStencilEqual);
  }
}

}  // namespace
}  // namespace effects_test
