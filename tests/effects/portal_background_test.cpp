// The 360 portal's panorama cycling and the portal cameras.
#include <gtest/gtest.h>

#include "effects/portals/portal_background_manager.h"
#include "effects/portals/portal_camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/texture2d.h"
#include "platform/capture_log_sink.h"

namespace effects_test {
namespace {

// Builds a small scene with a sphere, three panoramas and four captions around a portal background
// manager, then checks how the manager crossfades between panoramas. The tests call SwitchPortal,
// step the engine's clock, and read the result back from the material that the sphere and the
// fixture share, and from the text colours. A last test, with an engine of its own, covers portal
// cameras being re-parented and toggled. Start-up work needs one engine frame, so the scene must
// be complete before that frame runs.
class PortalBackgroundTest : public ::testing::Test {
 protected:
  PortalBackgroundTest() {
    for (int i = 0; i < 3; ++i) panoramas_.push_back(std::make_shared<engine::Texture2D>(4, 2));
    material_ = std::make_shared<engine::Material>(std::string(engine::kPanoramaShader));
    // Both slots start empty, so the panoramas the first test finds in them can only have come
    // from the manager's start-up.
    material_->SetTexture("_MainTex", nullptr);
    material_->SetTexture("_SecondTex", nullptr);
    material_->SetFloat("_Blend", 0.f);
    engine::GameObject& sphere = engine_.CreateGameObject("Sphere");
    sphere_ = sphere.AddComponent<engine::MeshRenderer>();
    sphere_->SetSharedMaterial(material_);
    engine::GameObject& object = engine_.CreateGameObject("Background");
    // The object stays inactive until the manager's fields are filled, so start-up does not run
    // against a missing sphere or empty lists.
    object.SetActive(false);
    manager_ = object.AddComponent<PortalBackgroundManager>();
    manager_->portalBackgroundSphere = sphere_;
    manager_->transitionDuration = 0.5f;
    manager_->portalBackgroundTex = {panoramas_.begin(), panoramas_.end()};
    manager_->portalTitleKeys = {"title_lake", "title_forest", "title_dunes"};
    manager_->portalTextKeys = {"text_lake", "text_forest", "text_dunes"};
    manager_->portalTitle = Caption("Title", "title_lake");
    manager_->portalTitleNext = Caption("Title next", "");
    manager_->portalText = Caption("Text", "text_lake");
    manager_->portalTextNext = Caption("Text next", "");
    object.SetActive(true);
    // One frame lets the manager start; the first test steps no frames itself and relies on this
    // one.
    engine_.RunFrames(1);
  }

  // The text mesh and the localized text share one object, which is what lets Alpha get from one
  // to the other.
  LocalizedText* Caption(const char* name, const char* key) {
    engine::GameObject& object = engine_.CreateGameObject(name);
    object.AddComponent<engine::TextMesh3D>();
    auto* text = object.AddComponent<LocalizedText>();
    text->key = key;
    return text;
  }
  static float Alpha(const engine::Ref<LocalizedText>& text) {
    return text->GetComponent<engine::TextMesh3D>()->color.a;
  }
  std::shared_ptr<engine::Texture> Slot(const char* name) const {
    return material_->GetTexture(name);
  }

  engine::Engine engine_;
  std::vector<std::shared_ptr<engine::Texture2D>> panoramas_;
  std::shared_ptr<engine::Material> material_;
  // Raw pointers to components living in engine_, usable only while their objects exist.
  engine::MeshRenderer* sphere_;
  PortalBackgroundManager* manager_;
};

TEST_F(PortalBackgroundTest, StartShowsTheFirstPanoramaWithTheSecondReady) {
  EXPECT_EQ(Slot("_MainTex"), panoramas_[0]);
  EXPECT_EQ(Slot("_SecondTex"), panoramas_[1]);
  EXPECT_FLOAT_EQ(material_->GetFloat("_Blend"), 0.f);
  EXPECT_FLOAT_EQ(Alpha(manager_->portalTitleNext), 0.f);
  EXPECT_FLOAT_EQ(Alpha(manager_->portalTextNext), 0.f);
}

// Three panoramas shown 1, 2, 0, 1: the fades alternate direction, the incoming picture goes
// into the slot hidden when the fade starts, and the captions end on the shown panorama's keys.
TEST_F(PortalBackgroundTest, SuccessiveSwitchesCycleThePanoramasWithAlternatingFades) {
  struct Fade {
    int shown;
    float from, to;
    const char* slot;
  };
  // The slot depends on the fade's direction, not on the panorama's index: with three panoramas
  // and two slots, panorama 1 lands in _SecondTex on the first switch and in _MainTex on the
  // fourth.
  for (const Fade fade : {Fade{1, 0.f, 1.f, "_SecondTex"}, Fade{2, 1.f, 0.f, "_MainTex"},
                          Fade{0, 0.f, 1.f, "_SecondTex"}, Fade{1, 1.f, 0.f, "_MainTex"}}) {
    SCOPED_TRACE(::testing::Message() << "showing " << fade.shown);
    manager_->SwitchPortal();
    // No frame has run since the call, so the flag, index, incoming texture and incoming caption
    // key must all be set by SwitchPortal itself.
    EXPECT_TRUE(manager_->isTransitioning());
    EXPECT_EQ(manager_->currentIndex(), fade.shown);
    EXPECT_EQ(Slot(fade.slot), panoramas_[static_cast<std::size_t>(fade.shown)]);
    EXPECT_EQ(manager_->portalTitleNext->key, manager_->portalTitleKeys[fade.shown]);
    // Half of the 0.5 s transition: a blend of about 0.5 is right for either direction, and the
    // tolerance leaves room for frame steps.
    engine_.RunFor(0.25);
    const float halfway = material_->GetFloat("_Blend");
    EXPECT_NEAR(halfway, 0.5f, 0.05f);
    // The outgoing caption falls from 1 while the incoming one rises from 0, so both pass 0.5
    // here.
    EXPECT_NEAR(Alpha(manager_->portalTitle), 0.5f, 0.05f);
    EXPECT_NEAR(Alpha(manager_->portalTextNext), 0.5f, 0.05f);
    // Total 0.65 s, past the 0.5 s duration, so the fade has finished and the next switch will be
    // accepted.
    engine_.RunFor(0.4);
    EXPECT_FALSE(manager_->isTransitioning());
    EXPECT_FLOAT_EQ(material_->GetFloat("_Blend"), fade.to);
    // Unlike the texture slots, the captions do not trade roles: the main pair takes over the new
    // keys and is opaque again, and the next pair is hidden.
    EXPECT_EQ(manager_->portalTitle->key, manager_->portalTitleKeys[fade.shown]);
    EXPECT_EQ(manager_->portalText->key, manager_->portalTextKeys[fade.shown]);
    EXPECT_FLOAT_EQ(Alpha(manager_->portalTitle), 1.f);
    EXPECT_FLOAT_EQ(Alpha(manager_->portalTitleNext), 0.f);
  }
}

TEST_F(PortalBackgroundTest, ASwitchDuringAFadeChangesNothingAndLogsNothing) {
  manager_->SwitchPortal();
  engine_.RunFor(0.1);
  // Capturing starts after the first switch, so only messages from the second call can appear.
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scope(log);
  // No frame runs between this reading and the comparison, so a difference could only come from
  // the call itself.
  const float blend = material_->GetFloat("_Blend");
  manager_->SwitchPortal();
  // Still 1 from the first switch; an accepted second one would have given 2.
  EXPECT_EQ(manager_->currentIndex(), 1);
  EXPECT_FLOAT_EQ(material_->GetFloat("_Blend"), blend);
  EXPECT_TRUE(log->Records().empty());
}

TEST_F(PortalBackgroundTest, SwitchRefusesWithoutPanoramasSphereOrSecondSlot) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scope(log);
  // Each stage breaks one precondition and restores it before the next, so every refusal has a
  // single cause.
  manager_->portalBackgroundTex.resize(1);
  manager_->SwitchPortal();
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                            "No portal material assigned or only one is assigned"));
  manager_->portalBackgroundTex = {panoramas_.begin(), panoramas_.end()};
  manager_->portalBackgroundSphere = nullptr;
  manager_->SwitchPortal();
  EXPECT_TRUE(
      log->Contains(platform::LogLevel::Error, "Portal background sphere has not been assigned."));
  manager_->portalBackgroundSphere = sphere_;
  sphere_->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Texture"));
  manager_->SwitchPortal();
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                            "Shader doesn't contain _SecondTex. Wrong shader used?"));
  // Checked once after all three calls: an accepted switch would have moved the index off 0.
  EXPECT_FALSE(manager_->isTransitioning());
  EXPECT_EQ(manager_->currentIndex(), 0);
}

// Portal cameras move beside the AR camera (same parent, same place) and follow the content's
// switch.
TEST(PortalCameraManagerTest, CamerasJoinTheArCameraAndFollowTheSwitch) {
  engine::Engine engine;
  engine::GameObject& origin = engine.CreateGameObject("Session origin");
  origin.transform().SetPosition({1.f, 2.f, 3.f});
  engine::GameObject& arCamera = engine.CreateGameObject("AR Camera");
  arCamera.SetTag(engine::Camera::kMainCameraTag);
  arCamera.AddComponent<engine::Camera>();
  arCamera.transform().SetParent(&origin.transform(), false);
  // With the origin at (1, 2, 3), unrotated and unscaled, the AR camera stands at (1, 3, 3) in the
  // world.
  arCamera.transform().SetLocalPosition({0.f, 1.f, 0.f});
  engine::GameObject& content = engine.CreateGameObject("Content");
  // Content sits away from the AR camera, so the portal camera has to move for the position check
  // to pass.
  content.transform().SetPosition({-4.f, 0.f, 0.f});
  engine::GameObject& portalCamera = engine.CreateGameObject("Portal camera");
  portalCamera.transform().SetParent(&content.transform(), false);
  auto* manager = content.AddComponent<PortalCameraManager>();
  manager->PortalCameras = {&portalCamera};
  engine.RunFrames(1);
  EXPECT_EQ(portalCamera.transform().parent(), &origin.transform());
  EXPECT_EQ(portalCamera.transform().position(), arCamera.transform().position());
  // Switching is expected to take effect at once, without another frame.
  manager->PortalCamerasSwitch(false);
  EXPECT_FALSE(portalCamera.activeSelf());
  manager->PortalCamerasSwitch(true);
  EXPECT_TRUE(portalCamera.activeSelf());
}

}  // namespace
}  // namespace effects_test
