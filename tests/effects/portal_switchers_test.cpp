// Switchers swap prepared portal variants as the camera's trigger ball leaves their volume; the
// doorway planes inside a 3D portal's content flip its flags.
#include "effects/portals/portal_switchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "effects/portals/portal_content_planes.h"
#include "effects/portals/portal_manager.h"
#include "effects/portals/portal_manager_360.h"
#include "platform/capture_log_sink.h"
#include "portal_fixture.h"

namespace effects_test {
namespace {

class SwitcherTest : public PortalFixture {
 protected:
  // A variant under the switcher, holding a doorway (without a volume of its own).
  template <class Doorway>
  engine::GameObject& Variant(engine::GameObject& switcher, const char* name) {
    engine::GameObject& variant = engine_.CreateGameObject(name);
    variant.transform().SetParent(&switcher.transform(), false);
    engine::GameObject& plane = engine_.CreateGameObject(std::string(name) + " doorway");
    plane.transform().SetParent(&variant.transform(), false);
    plane.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>("Unlit/Color"));
    plane.AddComponent<Doorway>()->PortalContent = &Content(name);
    return variant;
  }
  // Walks into the switcher's volume and out on the side of `exitY`.
  void LeaveAt(float exitY) {
    WalkTo(0.5f * (exitY > 0 ? 1.f : -1.f));
    WalkTo(exitY);
  }
  static PortalManager360* Doorway360(engine::GameObject& variant) {
    return variant.GetComponentInChildren<PortalManager360>(true);
  }
};

struct Leave {
  float y;
  // Made inside before walking out.
  int makeInside;
  int active;
  bool activeInside;
};

TEST_F(SwitcherTest, Portal360SwitcherShowsTheVariantOnTheCamerasSide) {
  engine::GameObject& switcher = Volume("Switcher");
  engine::GameObject* variants[] = {&Variant<PortalManager360>(switcher, "A"),
                                    &Variant<PortalManager360>(switcher, "B")};
  auto* component = switcher.AddComponent<Portal360Switcher>();
  component->portals = {variants[0], variants[1]};
  Step();
  EXPECT_TRUE(variants[0]->activeSelf());
  EXPECT_FALSE(variants[1]->activeSelf());
  // Around from outside (below: B, above: A); through from inside (A above: B inside; B below:
  // A inside); an inside variant leaving on its own side stays.
  for (const Leave leave :
       {Leave{-1.5f, -1, 1, false}, Leave{1.5f, -1, 0, false}, Leave{1.5f, 0, 1, true},
        Leave{-1.5f, 1, 0, true}, Leave{-1.5f, 0, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << "leaving at " << leave.y);
    if (leave.makeInside >= 0) Doorway360(*variants[leave.makeInside])->OccludePortal(true);
    LeaveAt(leave.y);
    EXPECT_FLOAT_EQ(component->camPosInPortal, leave.y);
    EXPECT_EQ(variants[leave.active]->activeSelf(), true);
    EXPECT_EQ(variants[1 - leave.active]->activeSelf(), false);
    EXPECT_EQ(Doorway360(*variants[leave.active])->isInside, leave.activeInside);
  }
}

TEST_F(SwitcherTest, DoubleSidedPortalSwitcherSwapsOnlyFromOutside) {
  engine::GameObject& switcher = Volume("Switcher");
  engine::GameObject* variants[] = {&Variant<PortalManager>(switcher, "A"),
                                    &Variant<PortalManager>(switcher, "B")};
  switcher.AddComponent<DoubleSidedPortalSwitcher>()->portals = {variants[0], variants[1]};
  Step();
  for (const Leave leave :
       {Leave{-1.5f, -1, 1, false}, Leave{1.5f, -1, 0, false}, Leave{-1.5f, 0, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << "leaving at " << leave.y);
    if (leave.makeInside >= 0)
      variants[leave.makeInside]->GetComponentInChildren<PortalManager>(true)->OccludePortal(true);
    LeaveAt(leave.y);
    EXPECT_TRUE(variants[leave.active]->activeSelf());
    EXPECT_FALSE(variants[1 - leave.active]->activeSelf());
  }
}

class FourWaySwitcherTest : public SwitcherTest {
 protected:
  FourWaySwitcherTest() {
    DoubleSidedPortalSwitcher360::directionOfTravel = 1;
    engine::GameObject& switcher = Volume("Switcher");
    for (const char* name : {"P0", "P1", "P2", "P3"})
      variants_.push_back(&Variant<PortalManager360>(switcher, name));
    switcher.AddComponent<DoubleSidedPortalSwitcher360>()->Portals360 = {
        variants_[0], variants_[1], variants_[2], variants_[3]};
    Step();
  }
  int ActiveVariant() const {
    int active = -1;
    for (std::size_t i = 0; i < variants_.size(); ++i)
      if (variants_[i]->activeSelf()) {
        EXPECT_EQ(active, -1) << "more than one variant is active";
        active = static_cast<int>(i);
      }
    return active;
  }
  std::vector<engine::GameObject*> variants_;
};

// Around from outside swaps rows; a pass-through from inside swaps within the row, keeps the
// new variant inside and turns the direction of travel; two pass-throughs turn it back.
TEST_F(FourWaySwitcherTest, WalkingAroundAndPassingThrough) {
  EXPECT_EQ(ActiveVariant(), 0);
  for (const Leave leave : {Leave{-1.5f, -1, 3, false}, Leave{1.5f, -1, 0, false},
                            Leave{1.5f, 0, 1, true}, Leave{-1.5f, -1, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << "leaving at " << leave.y);
    if (leave.makeInside >= 0) Doorway360(*variants_[leave.makeInside])->OccludePortal(true);
    LeaveAt(leave.y);
    EXPECT_EQ(ActiveVariant(), leave.active);
    EXPECT_EQ(Doorway360(*variants_[leave.active])->isInside, leave.activeInside);
  }
  EXPECT_EQ(DoubleSidedPortalSwitcher360::directionOfTravel, 1);
}

TEST_F(FourWaySwitcherTest, OnePassThroughTurnsTheDirectionOfTravel) {
  Doorway360(*variants_[0])->OccludePortal(true);
  LeaveAt(1.5f);
  EXPECT_EQ(ActiveVariant(), 1);
  EXPECT_EQ(DoubleSidedPortalSwitcher360::directionOfTravel, -1);
  // Back outside (the doorway's twin goes out with it); walking around from outside now runs
  // the other way: leaving above swaps rows.
  Doorway360(*variants_[1])->OccludePortal(false);
  Doorway360(*variants_[0])->OccludePortal(false);
  LeaveAt(1.5f);
  EXPECT_EQ(ActiveVariant(), 2);
}

// A collider without the tag leaving never switches.
TEST_F(SwitcherTest, CollidersWithoutTheTagOnlyMeasure) {
  probe_->SetTag("Untagged");
  engine::GameObject& switcher = Volume("Switcher");
  engine::GameObject* variants[] = {&Variant<PortalManager360>(switcher, "A"),
                                    &Variant<PortalManager360>(switcher, "B")};
  auto* component = switcher.AddComponent<Portal360Switcher>();
  component->portals = {variants[0], variants[1]};
  Step();
  LeaveAt(-1.5f);
  EXPECT_FLOAT_EQ(component->camPosInPortal, -1.5f);
  EXPECT_TRUE(variants[0]->activeSelf());
}

class ContentPlanesTest : public PortalFixture {
 protected:
  ContentPlanesTest() {
    engine::GameObject& doorwayObject = engine_.CreateGameObject("Doorway");
    doorway_ = doorwayObject.AddComponent<PortalManager>();
    doorway_->PortalContent = &Content("Room");
    Step();
  }
  PortalManager* doorway_;
};

TEST_F(ContentPlanesTest, OcclusionPlanesFlipTransparencyOnlyWhileInside) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scope(log);
  Volume("Occluder").AddComponent<PortalContentOclussinPlanes>()->PortalPlane = doorway_;
  WalkTo(0.f);
  WalkTo(3.f);
  EXPECT_FALSE(doorway_->isTransparent);  // outside: nothing
  doorway_->OccludePortal(true);
  WalkTo(0.f);
  EXPECT_FALSE(doorway_->isTransparent);
  WalkTo(3.f);
  EXPECT_TRUE(doorway_->isTransparent);
  EXPECT_TRUE(log->Contains("ChangeToTransparent "));
  WalkTo(0.f);
  EXPECT_FALSE(doorway_->isTransparent);
  EXPECT_TRUE(log->Contains("ChangeToOpaque "));
}

TEST_F(ContentPlanesTest, LeavingASeparationPlaneFromInsideGoesBackOutside) {
  Volume("Separator").AddComponent<PortalContentSeparationPlanes>()->PortalPlane = doorway_;
  doorway_->OccludePortal(true);
  doorway_->ChangeToTransparent();
  WalkTo(0.f);
  EXPECT_TRUE(doorway_->isInside);
  WalkTo(3.f);
  EXPECT_FALSE(doorway_->isInside);
  EXPECT_FALSE(doorway_->isTransparent);
  EXPECT_EQ(Stencil(*doorway_->PortalContent), effects::kStencilEqual);
}

}  // namespace
}  // namespace effects_test
