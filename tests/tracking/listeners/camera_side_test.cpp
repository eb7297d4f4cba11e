#include <gtest/gtest.h>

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
  platform::FakeCameraDevice device;
};

TEST_F(CameraSideTest, TheSessionOpensTheCameraWhileItsSceneIsShownAndTheTorchFollowsItsButton) {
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
  EXPECT_TRUE(Tracker().IsRunning());
}

TEST_F(CameraSideTest, TheDiagnosticTargetLooksForTheShippedBearPicture) {
  MakeEngine();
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
  EXPECT_TRUE(log->Contains("File bear.jpg not found at path " + (storage / "bear.jpg").string()));
}

}  // namespace
}  // namespace tracking_test
