/*
 * Exercises the camera end of an AR scene: opening and closing the device, the background picture,
 * the torch, the screen's sleep timeout and a diagnostic target. Where a camera is needed, a test
 * points camera at the fixture's fake device before MakeEngine, which hands it to the engine.
 * Pictures pushed into device.frames are taken during Tick and end up as the view's background
 * texture, which the tests read back pixel by pixel. LateTracker adds delayed reports, to check
 * that the background matches the report and not just the newest picture.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "support/fake_camera_device.h"
#include "tracking/ar_engine/ar_engine.h"
#include "tracking/camera/ar_session.h"
#include "tracking/image_targets/make_image_target.h"
#include "tracking/listeners/camera_torch.h"
#include "tracking/listeners/tracking_manager.h"
#include "tracking/tracking_world.h"

namespace tracking_test {
namespace {

// Members of this class are destroyed before those of the base, so without the reset in the
// destructor the device would be gone while the base's engine still had to close it.
class CameraSideTest : public TrackingWorld {
 protected:
  // The engine closes the camera as it shuts down, so it goes first.
  ~CameraSideTest() override { engine.reset(); }
  // Has no effect on an engine until a test sets camera to its address, and that has to happen
  // before MakeEngine.
  platform::FakeCameraDevice device;
};

TEST_F(CameraSideTest, TheSessionOpensTheCameraWhileItsSceneIsShownAndTheTorchFollowsItsButton) {
  // Starts closed, so that finding it open later shows that the session opened it.
  device.open = false;
  camera = &device;
  MakeEngine();
  engine::GameObject& ar = engine->CreateGameObject("ARCamera");
  ar.AddComponent<ARSession>();
  auto* torch = ar.AddComponent<CameraTorch>();
  // No frame has been run: adding the session to an active object is enough to open the camera,
  // and below, deactivating the object is enough to close it.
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
  // Rows are appended from the top without padding, 30 bytes in all. For example, x = 3 in row 1
  // with shade 2 gives (33, 103, 197).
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
  // The shade is also the frame index. As it changes the red of the whole picture, a background
  // that kept an earlier picture would fail in the second round.
  for (int shade : {0, 1, 2}) {
    device.frames.push_back(Picture(shade, shade));
    engine->Tick(kFrame);
    ASSERT_TRUE(view->backgroundTexture) << shade;
    const engine::Texture& texture = *view->backgroundTexture;
    // The size is asserted, not just expected, because the pixel index below relies on a width of
    // 5 and a height of 2.
    ASSERT_EQ(texture.width(), 5);
    ASSERT_EQ(texture.height(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 5; ++x) {
        // Textures count rows from the bottom: texture row 1 is the picture's top row.
        const engine::Color32 want{std::uint8_t(10 * x + (1 - y) + shade), std::uint8_t(100 + x),
                                   std::uint8_t(200 - x), 255};
        // For example, with shade 1 the pixel x = 4, y = 0 is entry 4 and belongs to the picture's
        // lower row, so its red is 40 + 1 + 1 = 42.
        const engine::Color32 got = texture.GetPixels32()[static_cast<std::size_t>(y) * 5 + x];
        EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
            << "frame " << shade << " at (" << x << ", " << y << ")";
      }
  }
  ar.GetComponent<ARSession>()->SetEnabled(false);
  EXPECT_FALSE(view->backgroundTexture) << "the session takes its picture along";
}

// An image tracker on its own threads, as seen from the frame loop: the report on a frame comes
// at the next frame's poll, or never while stalled.
class LateTracker : public platform::ImageTracker {
 public:
  void LoadTarget(std::shared_ptr<platform::Target>, platform::TargetCallback) override {}
  void UnloadTarget(std::shared_ptr<platform::Target>, platform::TargetCallback) override {}
  std::vector<std::shared_ptr<platform::Target>> Targets() const override { return {}; }
  // The assignment doubles as the return value, so a start succeeds every time.
  bool Start() override { return running = true; }
  // Stopping blocks new frames in SubmitFrame but leaves a finished report in place, and Poll
  // would still hand it out.
  void Stop() override { running = false; }
  bool IsRunning() const override { return running; }
  int SimultaneousNum() const override { return 1; }
  void SetSimultaneousNum(int) override {}
  // A new frame finishes the one before it: after frame 0, working is 0 and done is empty; after
  // frame 1, done is 0 and working is 1. While stalled, the earlier frame is replaced without ever
  // being reported.
  void SubmitFrame(std::shared_ptr<const platform::CameraFrame> frame) override {
    if (!running) return;
    if (!stalled && working) done = working;
    working = std::move(frame);
  }
  std::optional<platform::TrackerResult> Poll() override {
    if (!done) return std::nullopt;
    // The result carries the frame itself and not just its index, so the picture that belongs to
    // the report is at hand when it is drawn.
    platform::TrackerResult result{.frameIndex = done->index, .frame = done};
    // Clearing it makes sure that a frame is reported once; later polls return nothing until
    // another frame is finished.
    done = nullptr;
    return result;
  }

  bool running = true;
  bool stalled = false;
  std::shared_ptr<const platform::CameraFrame> working, done;
};

TEST_F(CameraSideTest, TheBackgroundShowsThePictureOfTheReportDrawnOverIt) {
  camera = &device;
  MakeEngine();
  engine::GameObject& ar = engine->CreateGameObject("ARCamera");
  auto* view = ar.AddComponent<engine::Camera>();
  ar.AddComponent<ARSession>();
  auto& arEngine = engine->system<tracking::ArEngine>();
  LateTracker tracker;
  arEngine.Attach(tracker);
  // reported changes only when a result arrives and so keeps the last one through a stall, while
  // shown is written anew each time frameUpdated is raised.
  long long reported = -1, shown = -1;
  const auto listener = arEngine.frameUpdated.Add([&](const tracking::ArFrame& frame) {
    if (const auto* result = frame.ResultOf(tracker)) reported = result->frameIndex;
    shown = frame.shown ? frame.shown->index : -1;
  });
  const auto backgroundShade = [&] {
    // Entry 5 is the first pixel of texture row 1, the picture's top left, where x and row are
    // both 0. Its red is the shade alone, which equals the frame index here. -1 means there is no
    // background.
    return view->backgroundTexture ? view->backgroundTexture->GetPixels32()[5].r : -1;
  };
  struct Step {
    bool stalled, running;
    long long wantReported, wantShown;
  };
  // Before the first report the newest picture shows; then each report's own picture; a tracker
  // that stalls holds the picture back for at most kMaxShownLag (3) frames; a stopped one not at
  // all. Engine frame i takes camera frame i.
  static_assert(tracking::ArEngine::kMaxShownLag == 3);
  // Frame 0 has no report yet and shows itself. Frame 1 is submitted before the poll, so the
  // report on 0 arrives in the same tick. The stall starts at frame 4: picture 2 stays through 4,
  // 5 and 6, three frames without a report, and frame 7 goes over to the newest. Once the tracker
  // is stopped, frame 8 shows its own picture too, while the last report remains 2.
  const std::vector<Step> steps{{false, true, -1, 0}, {false, true, 0, 0}, {false, true, 1, 1},
                                {false, true, 2, 2},  {true, true, 2, 2},  {true, true, 2, 2},
                                {true, true, 2, 2},   {true, true, 2, 7},  {false, false, 2, 8}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Both switches are set before the tick, as the tracker reads them when the frame is
    // submitted.
    tracker.stalled = steps[i].stalled;
    tracker.running = steps[i].running;
    const int index = static_cast<int>(i);
    device.frames.push_back(Picture(index, index));
    engine->Tick(kFrame);
    EXPECT_EQ(reported, steps[i].wantReported) << "engine frame " << i;
    EXPECT_EQ(shown, steps[i].wantShown) << "engine frame " << i;
    EXPECT_EQ(backgroundShade(), steps[i].wantShown)
        << "the background shows the frame shown, " << i;
  }
  // The listener refers to local variables and the tracker is a local too, while the engine lives
  // on until the fixture is destroyed. Both have to be taken out before the test returns.
  arEngine.frameUpdated.Remove(listener);
  arEngine.Detach(tracker);
}

TEST_F(CameraSideTest, ACameraThatCannotOpenIsLogged) {
  device.open = false;
  device.openError = "webcam:/dev/video9: no such device";
  camera = &device;
  MakeEngine();
  // The error is expected as soon as the session is added; no frame is run before the log is
  // checked.
  engine->CreateGameObject("ARCamera").AddComponent<ARSession>();
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                            "The AR camera cannot open: webcam:/dev/video9: no such device"));
}

TEST_F(CameraSideTest, ATorchWithoutACameraSessionWarns) {
  MakeEngine();
  // No ARSession is added and camera is not pointed at the device, so the toggle has no torch to
  // reach and has to say so.
  engine->CreateGameObject("Torch").AddComponent<CameraTorch>()->ToggleTorch();
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "The camera has no torch to switch"));
}

TEST_F(CameraSideTest, TheTrackingManagerKeepsTheScreenAwakeOnlyWhileTracking) {
  MakeEngine();
  // Set before the manager is added, because the manager notes the current timeout at that moment
  // and goes back to it when tracking pauses.
  engine->screen().SetSleepTimeout(30);
  // The result is dropped: the call is there for the image tracker that the manager stops and
  // starts below.
  Tracker();
  auto* manager = engine->CreateGameObject("AR").AddComponent<TrackingManager>();
  EXPECT_EQ(manager->screenTimeout, 30);
  EXPECT_EQ(engine->screen().sleepTimeout(), engine::Screen::kNeverSleep);
  // Pausing has three effects, checked in turn: the old timeout returns, the AR engine pauses and
  // the image tracker stops. Resuming has to undo all three.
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
  // Asserted because the pointer is used right after; the same goes for the controller below.
  ASSERT_NE(made, nullptr);
  auto* controller = made->GetComponent<ImageTargetController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->TargetName, "bear");
  EXPECT_EQ(controller->ImageTracker.get(), tracker);
  EXPECT_NE(made->transform().Find("Capsule"), nullptr);
  // The picture is not in the storage directory, so the logged path shows where it was looked for.
  // The object, its controller and the capsule are made all the same.
  EXPECT_TRUE(log->Contains("File bear.jpg not found at path " + (storage / "bear.jpg").string()));
}

}  // namespace
}  // namespace tracking_test
