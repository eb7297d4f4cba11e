// The chroma overlay switched by its target's found and lost, rebuilt for new screen
// dimensions, with the key colour from the material or picked from the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/chroma/chroma_feed_overlay.h"
#include "effects/chroma/chroma_key_setter.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/texture2d.h"
#include "platform/capture_log_sink.h"
#include "support/headless_graphics_fixture.h"
#include "tracking/camera/ar_session.h"
#include "tracking/listeners/ar_camera_event_listener.h"

namespace effects_test {
namespace {

using Settings = ChromaKeySetter::ChromaKeySettings;

// The engine is built by MakeScene and not by the constructor, so that a test can pass its own
// services. The log members come before the engine, which therefore goes first and can still log
// while it is torn down. The plain pointers refer to components the engine owns.
class ChromaKeyTest : public ::testing::Test {
 protected:
  // Each test calls this first, since the other helpers use the pointers it fills in. The camera
  // has no picture until GivePicture or the test sets one.
  void MakeScene(const platform::Services& services = {}) {
    engine_ = std::make_unique<engine::Engine>(services);
    engine_->screen().SetResolution(kWidth, kHeight);
    engine::GameObject& arCamera = engine_->CreateGameObject("AR Camera");
    arCamera.SetTag(engine::Camera::kMainCameraTag);
    camera_ = arCamera.AddComponent<engine::Camera>();
    camera_->clearFlags = engine::CameraClearFlags::SolidColor;
    arCamera.AddComponent<ARSession>();
    overlay_ = arCamera.AddComponent<ChromaFeedOverlay>();
    listener_ = engine_->CreateGameObject("Listener").AddComponent<ARCameraEventListener>();
    target_ = engine_->CreateGameObject("Target").AddComponent<ImageTargetController>();
    keying_ = std::make_shared<engine::Material>(std::string(engine::kChromaKeyShader));
    // Green is the colour a picking setter must leave alone in this shared material.
    keying_->SetColor("_KeyColor", engine::Color::green());
  }

  // A setter in the target's content; `picking` takes the key colour from the screen.
  ChromaKeySetter& AddSetter(Settings settings, bool picking = false) {
    engine::GameObject& content = engine_->CreateGameObject("Content");
    // The content stays inactive until the setter's fields are filled in, so the setter never
    // becomes active with half its settings.
    content.SetActive(false);
    content.transform().SetParent(&target_->transform(), false);
    auto* setter = content.AddComponent<ChromaKeySetter>();
    setter->chromaMaterial = keying_;
    setter->chromaKeySettings = settings;
    setter->setColorFromFeed = picking;
    content.SetActive(true);
    return *setter;
  }
  // The picture has the screen's size, which gives the texel size the log test expects.
  void GivePicture() {
    camera_->backgroundTexture = std::make_shared<engine::Texture2D>(kWidth, kHeight);
  }
  std::size_t Steps() const {
    return camera_->GetCommandBuffers(engine::CameraEvent::AfterForwardAlpha).size();
  }
  // Compares whole lines, so "Target texture exists." is not mixed up with the "Target texture:
  // (...)" line.
  std::size_t Count(std::string_view line) const {
    const auto messages = log_->Messages(platform::LogLevel::Info);
    return static_cast<std::size_t>(
        std::count_if(messages.begin(), messages.end(),
                      [&](const std::string& message) { return message == line; }));
  }

  static constexpr int kWidth = 320;
  static constexpr int kHeight = 480;
  std::shared_ptr<platform::CaptureLogSink> log_ = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scope_{log_};
  std::unique_ptr<engine::Engine> engine_;
  engine::Camera* camera_ = nullptr;
  ChromaFeedOverlay* overlay_ = nullptr;
  ARCameraEventListener* listener_ = nullptr;
  ImageTargetController* target_ = nullptr;
  std::shared_ptr<engine::Material> keying_;
};

TEST_F(ChromaKeyTest, FoundLostFoundAttachesOneStepAtATime) {
  MakeScene();
  GivePicture();
  AddSetter(Settings::PortalChromaKey);
  // The second round shows that lost removes the step completely and that found can attach it
  // again without piling up a second one.
  for (int round = 0; round < 2; ++round) {
    // The events are raised by hand; no tracking runs in these tests.
    target_->TargetFound.Raise(nullptr);
    EXPECT_EQ(Steps(), 1u);
    EXPECT_TRUE(overlay_->isOn());
    ASSERT_EQ(overlay_->drawingStep()->commands().size(), 1u);
    EXPECT_EQ(overlay_->drawingStep()->commands()[0].material, keying_);
    target_->TargetLost.Raise(nullptr);
    EXPECT_EQ(Steps(), 0u);
    EXPECT_FALSE(overlay_->isOn());
  }
  // The overlay put the camera's picture into the material, and lost does not take it out again.
  EXPECT_EQ(keying_->mainTexture(), camera_->backgroundTexture);
  EXPECT_EQ(Count("Added chromakey command buffer"), 2u);
  EXPECT_EQ(Count("Removed chromakey command buffer"), 2u);
  EXPECT_EQ(Count("Target texture exists."), 2u);
  // One texel of a 320 x 480 picture: 1 / 320 = 0.003125 and 1 / 480 = 0.002083, printed to five
  // places.
  EXPECT_TRUE(log_->Contains("Target texture: (0.00313, 0.00208)"));
}

TEST_F(ChromaKeyTest, EachChangeOfTheScreenDimensionsRebuildsTheStepOnce) {
  MakeScene();
  GivePicture();
  AddSetter(Settings::PortalChromaKey);
  target_->TargetFound.Raise(nullptr);
  // The scene starts at 320 x 480, so each of these three sizes differs from the one before it.
  for (const auto& [width, height] :
       {std::pair{480, 320}, std::pair{320, 480}, std::pair{480, 320}}) {
    engine_->screen().SetResolution(width, height);
    // Three frames at one size: a step rebuilt every frame would push the count past 4.
    engine_->RunFrames(3);
  }
  // One step from found and one for each of the three changes. Steps() stays at 1 because the old
  // step is taken off when a new one is attached.
  EXPECT_EQ(Count("Added chromakey command buffer"), 4u);
  EXPECT_EQ(Steps(), 1u);
  target_->TargetLost.Raise(nullptr);
  // Another real change of size, but with the overlay off it must not attach anything.
  engine_->screen().SetResolution(kWidth, kHeight);
  engine_->RunFrames(2);
  EXPECT_EQ(Count("Added chromakey command buffer"), 4u);
  EXPECT_EQ(Steps(), 0u);
}

TEST_F(ChromaKeyTest, SettingsDecideWhatFoundAndLostDo) {
  MakeScene();
  GivePicture();
  ChromaKeySetter& keeper = AddSetter(Settings::OnlySetChromaKey);
  target_->TargetFound.Raise(nullptr);
  target_->TargetLost.Raise(nullptr);
  // With OnlySetChromaKey the overlay outlasts the lost event; the portal setting in the tests
  // above switches it off.
  EXPECT_TRUE(overlay_->isOn());
  EXPECT_FALSE(listener_->idleTimerEnabled);

  // A setter without chroma key does nothing when found, and switches off an overlay left on.
  engine::Destroy(&keeper.gameObject());
  // The destroyed setter gets a frame to go, so that it does not answer the events raised below.
  engine_->RunFrames(1);
  AddSetter(Settings::NoChromaKey);
  // The first setter left the overlay on, so it is switched off before checking that found leaves
  // it alone.
  overlay_->ChromaKeyOff();
  target_->TargetFound.Raise(nullptr);
  EXPECT_FALSE(overlay_->isOn());
  overlay_->ChromaKeyOn(keying_);
  target_->TargetLost.Raise(nullptr);
  EXPECT_FALSE(overlay_->isOn());
  EXPECT_EQ(Steps(), 0u);
}

TEST_F(ChromaKeyTest, WithoutACameraPictureTheStepIsAttachedEmpty) {
  MakeScene();
  ChromaKeySetter& setter = AddSetter(Settings::PortalChromaKey);
  // Called directly, without raising the target's event.
  setter.PortalChromaKey(true);
  EXPECT_EQ(Steps(), 1u);
  EXPECT_TRUE(overlay_->drawingStep()->commands().empty());
  EXPECT_FALSE(log_->Contains("Target texture"));
  overlay_->ChromaKeyOff();
  // Switching off twice is allowed: the second call finds no step and logs nothing, so the count
  // below is 1.
  overlay_->ChromaKeyOff();
  EXPECT_EQ(Count("Removed chromakey command buffer"), 1u);
}

// The key colour is read from the captured screen at the picker's projection, truncated: a
// point projected to (100.7, 200.2) reads column 100, row 200. A missing point is an error and
// the overlay is still switched on.
TEST_F(ChromaKeyTest, ThePickedKeyColourIsThePixelUnderTheMarkedPoint) {
  ORVANTA_REQUIRE_GRAPHICS();
  platform::Services services;
  // The device has to be in the services before the engine is made from them.
  services.graphics = testing_support::SharedHeadlessGraphics().device();
  MakeScene(services);
  // Picture and screen are both 320 x 480, so stretching puts picture pixel (100, 200) at the same
  // place on the screen.
  camera_->backgroundFit = engine::BackgroundFit::Stretch;
  auto picture = std::make_shared<engine::Texture2D>(kWidth, kHeight);
  // A gradient surrounds the marked pixel. Rounding 100.7 up would read column 101, about (0.32,
  // 0.42, 0.5), far outside the tolerance of the checks below.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) picture->SetPixel(x, y, {x / 320.f, y / 480.f, 0.5f, 1.f});
  picture->SetPixel(100, 200, {0.1f, 0.9f, 0.2f, 1.f});
  picture->Apply();
  camera_->backgroundTexture = picture;
  ChromaKeySetter& setter = AddSetter(Settings::PortalChromaKey, true);
  // Places the setter 5 units in front of the camera, where it projects back to (100.7, 200.2).
  setter.transform().SetPosition(camera_->ScreenToWorldPoint({100.7f, 200.2f, 5.f}));
  target_->TargetFound.Raise(nullptr);
  EXPECT_TRUE(overlay_->isOn());
  ASSERT_NE(setter.pickedMaterial(), nullptr);
  // Picking works on a material of its own, so other users of the shared one keep their key
  // colour.
  EXPECT_NE(setter.pickedMaterial(), keying_);
  // The colour comes from a captured frame, so frames must be drawn and the capture finished
  // before it can be read.
  engine_->RunFrames(2);
  engine_->system<engine::RenderSystem>().FinishCaptures();
  const engine::Color picked = setter.pickedMaterial()->GetColor("_KeyColor");
  EXPECT_NEAR(picked.r, 0.1f, 0.01f);
  EXPECT_NEAR(picked.g, 0.9f, 0.01f);
  EXPECT_NEAR(picked.b, 0.2f, 0.01f);
  EXPECT_EQ(keying_->GetColor("_KeyColor"), engine::Color::green());

  setter.SetChromaKeyColorPick(nullptr);
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "Color picker position is null."));
}

}  // namespace
}  // namespace effects_test
