/*
 * Pins down what listeners may rely on when image targets are found and lost: the order of a
 * target's own events and the camera-wide ones, the value of Tracked inside each, and the
 * transform a pose leads to. Each test scripts a timeline, sets up its controllers, then loads,
 * starts and runs to chosen camera frames. The event tests compare a journal that is filled by the
 * handlers as they run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "tracking/listeners/tracking_manager.h"
#include "tracking/tracking_world.h"

namespace tracking_test {
namespace {

// Writes down, in order, what one frame's events told, with the Tracked flag as each event saw it.
class ContractJournal {
 public:
  // The handlers keep references to the journal and the controller, so both must outlive the
  // events that are raised. The camera-wide events pass the controller themselves, which lets one
  // handler serve several targets.
  void Follow(ImageTargetController& controller, ImageTrackerBehaviour& tracker) {
    controller.TargetFound.Add([this, &controller](auto) { Note("own found", controller); });
    controller.TargetLost.Add([this, &controller](auto) { Note("own lost", controller); });
    tracker.TargetFound.Add([this](ImageTargetController* c) { Note("camera found", *c); });
    tracker.TargetLost.Add([this](ImageTargetController* c) { Note("camera lost", *c); });
  }
  void Note(const std::string& what, const ImageTargetController& c) {
    entries.push_back(what + " " + c.TargetName + (c.Tracked ? " tracked" : " untracked"));
  }
  std::vector<std::string> entries;
};

class FoundLostContractTest : public TrackingWorld {};

// Tracked flips between the two events in both directions: the own event still sees the old state,
// the camera-wide event already sees the new one.
TEST_F(FoundLostContractTest, OwnEventsComeBeforeTheCameraWideOnesAndTrackedChangesBetween) {
  MakeEngine(
      R"({"targets": {"cover": [{"frame": 3, "position": [0.1, 0, 1]}, {"frame": 6, "lost": true}]}})");
  ImageTargetController& cover = Controller("cover");
  ContractJournal journal;
  journal.Follow(cover, Tracker());
  LoadAndStart(1);

  RunToCameraFrame(3);
  EXPECT_EQ(journal.entries,
            (std::vector<std::string>{"own found cover untracked", "camera found cover tracked"}));
  EXPECT_NEAR(cover.transform().position().x, 0.1f, 1e-6);
  RunToCameraFrame(6);
  EXPECT_EQ(journal.entries,
            (std::vector<std::string>{"own found cover untracked", "camera found cover tracked",
                                      "own lost cover tracked", "camera lost cover untracked"}));
  EXPECT_FALSE(cover.Tracked);
}

// At frame 5 the timeline drops a and shows b together. Although a was there first, b's two found
// entries must come before a's two lost entries.
TEST_F(FoundLostContractTest, InOneFrameFoundsComeBeforeLosses) {
  MakeEngine(
      R"({"targets": {"a": [{"frame": 2}, {"frame": 5, "lost": true}], "b": [{"frame": 5}]}})");
  ImageTargetController& a = Controller("a");
  ImageTargetController& b = Controller("b");
  ContractJournal journal;
  journal.Follow(a, Tracker());
  b.TargetFound.Add([&](auto) { journal.Note("own found", b); });
  LoadAndStart(2);
  // Room for two targets, since b is found while a still counts as tracked.
  Tracker().SetSimultaneousNum(2);
  RunToCameraFrame(5);
  EXPECT_EQ(journal.entries,
            (std::vector<std::string>{"own found a untracked", "camera found a tracked",
                                      "own found b untracked", "camera found b tracked",
                                      "own lost a tracked", "camera lost a untracked"}));
}

TEST_F(FoundLostContractTest, PausingTrackingReportsEveryTrackedTargetLostAtOnce) {
  MakeEngine(R"({"targets": {"cover": [{"frame": 1}]}})");
  ImageTargetController& cover = Controller("cover");
  ContractJournal journal;
  journal.Follow(cover, Tracker());
  auto* manager = engine->CreateGameObject("AR").AddComponent<TrackingManager>();
  LoadAndStart(1);
  RunToCameraFrame(2);
  ASSERT_TRUE(cover.Tracked);

  manager->PauseTracking();
  // Checked before another engine frame runs, so the loss must be raised within the call to
  // PauseTracking.
  EXPECT_EQ(journal.entries.back(), "camera lost cover untracked");
  engine->RunFrames(10, kFrame);
  EXPECT_FALSE(cover.Tracked) << "a paused tracker finds nothing";
  // Two found and two lost entries: ten more frames while paused repeat neither.
  EXPECT_EQ(journal.entries.size(), 4u);

  manager->ResumeTracking();
  engine->RunFrames(2, kFrame);
  EXPECT_TRUE(cover.Tracked) << "the timeline still has it in view";
}

// The pose has scale 1, so a TargetSize of 2 with the flip gives (-2, 2, 2).
TEST_F(FoundLostContractTest, ScaleFollowsThePoseEachFrameWithFlipAndSizeAndNeverAccumulates) {
  MakeEngine(R"({"targets": {"cover": [{"frame": 1, "position": [0, 0, 2]}]}})");
  ImageTargetController& cover = Controller("cover");
  cover.TargetSize = 2;
  cover.xFlip = true;
  LoadAndStart(1);
  RunToCameraFrame(2);
  EXPECT_EQ(cover.transform().localScale(), engine::Vector3(-2, 2, 2));
  // Multiplying the size into the current scale would double it every frame and reach 64 after
  // five.
  engine->RunFrames(5, kFrame);
  EXPECT_EQ(cover.transform().localScale(), engine::Vector3(-2, 2, 2));
  EXPECT_EQ(cover.TargetWidth(), -2);
  EXPECT_EQ(cover.TargetHeight(), 2);

  // Each call toggles the flip, so two cancel out and the third turns it off. The scale shows it
  // once the next frame has been run.
  cover.SetXFlip();
  cover.SetXFlip();
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(cover.transform().localScale(), engine::Vector3(-2, 2, 2));
  cover.SetXFlip();
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(cover.transform().localScale(), engine::Vector3(2, 2, 2));
}

// The camera stands at (0, 1, 0) and is turned 90 degrees about y, so its forward axis is world
// +x. One unit ahead is therefore (0, 1, 0) + (1, 0, 0) = (1, 1, 0).
TEST_F(FoundLostContractTest, PosesArePlacedAsTheArCameraSeesThem) {
  MakeEngine(R"({"targets": {"cover": [{"frame": 1, "position": [0, 0, 1]}]}})");
  engine::GameObject& cameraObject = engine->CreateGameObject("Camera");
  cameraObject.transform().SetPosition({0, 1, 0});
  cameraObject.transform().SetEulerAngles({0, 90, 0});
  Tracker().arCamera = cameraObject.AddComponent<engine::Camera>();
  ImageTargetController& cover = Controller("cover");
  LoadAndStart(1);
  RunToCameraFrame(2);
  const engine::Vector3 position = cover.transform().position();
  EXPECT_NEAR(position.x, 1, 1e-5);
  EXPECT_NEAR(position.y, 1, 1e-5);
  EXPECT_NEAR(position.z, 0, 1e-5);
}

}  // namespace
}  // namespace tracking_test
