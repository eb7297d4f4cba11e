/*
 * Checks the parts around the device camera: the session that opens it and puts its picture behind
 * the scene, the torch, the manager that pauses tracking, and the diagnostic target. Tests that
 * need a device point `camera` at the fake one before MakeEngine, because the engine's services
 * take the pointer at that moment. The session and the manager act as soon as their component is
 * added, so several tests check results without running a frame; the background picture and the
 * diagnostic target do need frames.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "support/fake_camera_device.h"
#include "tracking/camera/ar_session.h"
#include "tracking/image_targets/make_image_target.h"
#include "tracking/listeners/camera_torch.h"
#include "tracking/listeners/tracking_manager.h"
#include "tracking/tracking_world.h"

namespace tracking_test {
namespace {

class CameraSideTest : public TrackingWorld {
 protected:
  // The engine closes the camera as it shuts down, so it goes first.
  ~CameraSideTest() override { engine.reset(); }
  // A member of the derived class is destroyed before the base's engine, which is why the
  // destructor resets the engine by hand.
  platform::FakeCameraDevice device;
};

TEST_F(CameraSideTest, TheSessionOpensTheCameraWhileItsSceneIsShownAndTheTorchFollowsItsButton) {
  // Starts closed, so an open device afterwards can be put down to the session.
  device.open = false;
  camera = &device;
  MakeEngine();
  engine::GameObject& ar = engine->CreateGameObject("ARCamera");
  ar.AddComponent<ARSession>();
  auto* torch = ar.AddComponent<CameraTorch>();
  EXPECT_TRUE(device.open);
  torch->ToggleTorch();
  EXPECT_TRUE(torch->isOn);
  EXPECT_TRUE(device.torch);
  torch->ToggleTorch();
  EXPECT_FALSE(device.torch);
  ar.SetActive(false);
  EXPECT_FALSE(device.open);
}

// A 5 x 2 picture (a width that is no multiple of four): pixel (x, row) from the top is
// (10 x + row + shade, 100 + x, 200 - x).
std::shared_ptr<platform::CameraFrame> Picture(long long index, int shade) {
  auto frame = std::make_shared<platform::CameraFrame>();
  frame->index = index;
  frame->width = 5;
  frame->height = 2;
  // Rows are packed without padding, 15 bytes each. For example, pixel (3, 1) with shade 1 is (32,
  // 103, 197).
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 5; ++x)
      frame->rgb.insert(frame->rgb.end(), {std::uint8_t(10 * x + row + shade),
                                           std::uint8_t(100 + x), std::uint8_t(200 - x)});
  return frame;
}

TEST_F(CameraSideTest, TheBackgroundShowsTheNewestPictureUprightAndOpaque) {
  camera = &device;
  MakeEngine();
  engine::GameObject& ar = engine->CreateGameObject("ARCamera");
  auto* view = ar.AddComponent<engine::Camera>();
  ar.AddComponent<ARSession>();
  for (int shade : {0, 1, 2}) {
    // Queued before the tick, so the same tick has to bring it into the texture; the changing
    // shade exposes a background that is stuck on an earlier picture.
    device.frames.push_back(Picture(shade, shade));
    engine->Tick(kFrame);
    ASSERT_TRUE(view->backgroundTexture) << shade;
    const engine::Texture& texture = *view->backgroundTexture;
    ASSERT_EQ(texture.width(), 5);
    ASSERT_EQ(texture.height(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 5; ++x) {
        // Textures count rows from the bottom: texture row 1 is the picture's top row.
        const engine::Color32 want{std::uint8_t(10 * x + (1 - y) + shade), std::uint8_t(100 + x),
                                   std::uint8_t(200 - x), 255};
        // With shade 2, texture pixel (3, 1) is at index 8 and should be (32, 103, 197, 255): red
        // is 30 + 0 + 2, and the alpha is added, as the picture has none.
        const engine::Color32 got = texture.GetPixels32()[static_cast<std::size_t>(y) * 5 + x];
        EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
            << "frame " << shade << " at (" << x << ", " << y << ")";
      }
  }
  ar.GetComponent<ARSession>()->SetEnabled(false);
  EXPECT_FALSE(view->backgroundTexture) << "the session takes its picture along";
}

TEST_F(CameraSideTest, ACameraThatCannotOpenIsLogged) {
  device.open = false;
  device.openError = "webcam:/dev/video9: no such device";
  camera = &device;
  MakeEngine();
  engine->CreateGameObject("ARCamera").AddComponent<ARSession>();
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                            "The AR camera cannot open: webcam:/dev/video9: no such device"));
}

TEST_F(CameraSideTest, ATorchWithoutACameraSessionWarns) {
  MakeEngine();
  engine->CreateGameObject("Torch").AddComponent<CameraTorch>()->ToggleTorch();
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "The camera has no torch to switch"));
}

TEST_F(CameraSideTest, TheTrackingManagerKeepsTheScreenAwakeOnlyWhileTracking) {
  MakeEngine();
  // Set before the manager is added, because the manager remembers the value it finds and puts it
  // back on pause.
  engine->screen().SetSleepTimeout(30);
  Tracker();
  auto* manager = engine->CreateGameObject("AR").AddComponent<TrackingManager>();
  EXPECT_EQ(manager->screenTimeout, 30);
  EXPECT_EQ(engine->screen().sleepTimeout(), engine::Screen::kNeverSleep);
  manager->PauseTracking();
  EXPECT_EQ(engine->screen().sleepTimeout(), 30);
  EXPECT_TRUE(engine->system<tracking::ArEngine>().paused());
  EXPECT_FALSE(Tracker().IsRunning());
  manager->ResumeTracking();
  EXPECT_EQ(engine->screen().sleepTimeout(), engine::Screen::kNeverSleep);
  EXPECT_FALSE(engine->system<tracking::ArEngine>().paused());
  // Resuming leaves the tracker running although the test never calls StartTracker itself.
  EXPECT_TRUE(Tracker().IsRunning());
}

TEST_F(CameraSideTest, TheDiagnosticTargetLooksForTheShippedBearPicture) {
  MakeEngine();
  // Made beforehand, so that the controller built by the component can be given this tracker.
  Tracker();
  engine->CreateGameObject("Diagnostic").AddComponent<MakeImageTarget>();
  engine->RunFrames(2, kFrame);
  engine::GameObject* made = engine->Find("ChildImageTarget");
  ASSERT_NE(made, nullptr);
  auto* controller = made->GetComponent<ImageTargetController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->TargetName, "bear");
  EXPECT_EQ(controller->ImageTracker.get(), tracker);
  EXPECT_NE(made->transform().Find("Capsule"), nullptr);
  // Nothing puts bear.jpg into the temporary folder, so the search ends in this message.
  EXPECT_TRUE(log->Contains("File bear.jpg not found at path " + (storage / "bear.jpg").string()));
}

}  // namespace
}  // namespace tracking_test
