/*
 * Checks how tracking results reach listeners frame by frame, and how poses become transforms. The
 * fixture's Make builds an engine on a scripted library and an optional camera, starts a tracker
 * and attaches it; a frameUpdated listener then turns what is raised into Recorded entries. Tests
 * drive the engine with RunFrames or Tick and read those entries afterwards. Make has to come
 * first, as the engine, system and tracker pointers are null until then. The two PoseToTransform
 * tests use no fixture and compare matrix and rotation maths.
 */
#include "tracking/ar_engine/ar_engine.h"

#include <gtest/gtest.h>

#include "backends/tracking/scripted_tracking_library.h"
#include "engine/math/quaternion.h"
#include "support/fake_camera_device.h"
#include "tracking/ar_engine/pose_to_transform.h"

namespace tracking {
namespace {

// A parse error is reported with EXPECT because gtest's ASSERT macros need a function that returns
// void.
platform::ScriptedTrackingLibrary Library(std::string_view json) {
  auto timeline = platform::ScriptedTimeline::FromJson(json);
  EXPECT_TRUE(timeline) << timeline.Error();
  return platform::ScriptedTrackingLibrary(std::move(timeline).Value());
}

std::shared_ptr<platform::Target> PictureTarget(const platform::TrackingLibrary& library,
                                                std::string name) {
  auto image = std::make_shared<platform::Image>();
  image->width = image->height = 4;
  // 4 x 4 pixels of four RGBA bytes make 64 bytes, all set to 128.
  image->rgba.assign(64, 128);
  return library.CreateImageTarget({.image = image, .name = std::move(name)}).Value();
}

struct Recorded {
  // -1 marks a raised frame that carried no input; the inputs in these tests count from 0, so the
  // two cannot be confused.
  long long input = -1;
  // Stays empty when the tracker had no result in the frame, so comparing with a one-element list
  // checks both that a report came and which frame it was for.
  std::vector<long long> reports;
  std::vector<std::string> found, lost;
};

class ArEngineTest : public ::testing::Test {
 protected:
  // A null camera gives an engine whose frames carry time instead of pictures. The target is
  // loaded before the tracker starts, so the first frame can already report on it.
  void Make(platform::CameraDevice* camera) {
    engine_ = std::make_unique<engine::Engine>(
        platform::Services{.tracking = &library_, .camera = camera});
    ar_ = &engine_->system<ArEngine>();
    tracker_ = library_.CreateImageTracker();
    tracker_->LoadTarget(PictureTarget(library_, "page"), nullptr);
    ASSERT_TRUE(tracker_->Start());
    ar_->Attach(*tracker_);
    // Copies indices and names out of the frame, so the tests can compare them after the engine
    // has moved on.
    ar_->frameUpdated.Add([this](const ArFrame& frame) {
      Recorded r;
      if (frame.input) r.input = frame.input->index;
      if (const auto* result = frame.ResultOf(*tracker_)) {
        r.reports.push_back(result->frameIndex);
        for (auto& t : result->found) r.found.push_back(t->name());
        for (auto& t : result->lost) r.lost.push_back(t->name());
      }
      frames_.push_back(r);
    });
  }
  void TearDown() override {
    // Members are destroyed in reverse order, so tracker_ goes before engine_; detaching first
    // keeps the engine from holding a tracker that is gone. ar_ is still null if Make did not run.
    if (ar_) ar_->Detach(*tracker_);
  }

  // "page" is found at frame 1 and lost at frame 3. The engine gets a pointer to the library,
  // which is therefore declared before it and destroyed after it.
  platform::ScriptedTrackingLibrary library_ =
      Library(R"({"targets": {"page": [{"frame": 1}, {"frame": 3, "lost": true}]}})");
  std::unique_ptr<engine::Engine> engine_;
  ArEngine* ar_ = nullptr;
  std::unique_ptr<platform::ImageTracker> tracker_;
  std::vector<Recorded> frames_;
};

TEST_F(ArEngineTest, WithoutACameraEveryEngineFrameCarriesTime) {
  Make(nullptr);
  // Four frames have indices 0 to 3, just enough to reach the scripted loss at 3.
  engine_->RunFrames(4);
  ASSERT_EQ(frames_.size(), 4u);
  EXPECT_EQ(frames_[1].found, std::vector<std::string>{"page"});
  EXPECT_EQ(frames_[3].lost, std::vector<std::string>{"page"});
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(frames_[i].input, i);
    EXPECT_EQ(frames_[i].reports, std::vector<long long>{i})
        << "a tracker that works inline reports in the same poll";
  }
}

TEST_F(ArEngineTest, TakesCameraFramesAtEngineTimeAndSkipsFramesWithNothingNew) {
  platform::FakeCameraDevice camera;
  Make(&camera);
  camera.Queue(0, 0);
  camera.Queue(1, 0.1);
  // There are two camera frames for three engine frames: two engine frames take one each and the
  // remaining one finds the queue empty, hence two entries below.
  engine_->RunFrames(3, 0.5);
  EXPECT_DOUBLE_EQ(camera.lastTakeTime, engine_->time().time())
      << "frames are taken at the time of the frame being run";
  ASSERT_EQ(frames_.size(), 2u) << "nothing is raised in a frame without a camera frame or report";
  EXPECT_EQ(frames_[1].found, std::vector<std::string>{"page"});
  // An engine frame with nothing new leaves the last camera frame as the current one.
  EXPECT_EQ(ar_->currentFrame()->index, 1);
}

TEST_F(ArEngineTest, PausedEngineTakesNoFramesButStillDeliversTheLossesOfAStop) {
  platform::FakeCameraDevice camera;
  Make(&camera);
  // Starts at index 1, where the script finds "page", so a single tick is enough to have a target
  // that can be lost.
  camera.Queue(1, 0);
  engine_->Tick(1.0 / 60);
  ASSERT_EQ(frames_.back().found, std::vector<std::string>{"page"});
  ar_->Pause();
  // The scripted loss comes at frame 3, which is not reached here, so the loss seen below can come
  // only from this stop.
  tracker_->Stop();
  camera.Queue(2, 0);
  engine_->Tick(1.0 / 60);
  EXPECT_EQ(camera.frames.size(), 1u) << "no frame was taken while paused";
  EXPECT_EQ(frames_.back().lost, std::vector<std::string>{"page"});
  EXPECT_EQ(frames_.back().input, -1);
  // The frame queued during the pause is still waiting, and the next tick takes it.
  ar_->Resume();
  engine_->Tick(1.0 / 60);
  EXPECT_TRUE(camera.frames.empty());
}

TEST(PoseToTransform, SetsLocalPositionRotationAndReplacesScale) {
  engine::Engine engine;
  engine::GameObject& object = engine.CreateGameObject("placed");
  object.transform().SetLocalScale({5, 5, 5});
  const engine::Quaternion rotation = engine::Quaternion::Euler({10, 70, -30});
  const platform::Pose pose =
      ToPose(engine::Matrix4x4::TRS({0.1f, -0.2f, 0.7f}, rotation, {1, 1, 1}));
  PoseToTransform(pose, object.transform());
  // The second call would show a scale or offset that is added to the transform instead of
  // replacing it.
  PoseToTransform(pose, object.transform());
  const engine::Vector3 position = object.transform().localPosition();
  EXPECT_NEAR(position.x, 0.1f, 1e-6);
  EXPECT_NEAR(position.y, -0.2f, 1e-6);
  EXPECT_NEAR(position.z, 0.7f, 1e-6);
  // Compared by angle, since a quaternion and its negation describe the same rotation.
  EXPECT_NEAR(engine::Quaternion::Angle(object.transform().localRotation(), rotation), 0, 1e-2);
  const engine::Vector3 scale = object.transform().localScale();
  for (const float axis : {scale.x, scale.y, scale.z})
    EXPECT_NEAR(axis, 1, 1e-5) << "the scale comes from the pose, it does not accumulate";
}

TEST(PoseToTransform, ScriptedEulerAnglesMatchTheEngines) {
  // Three different non-zero angles, because a different order of axis rotations would then give
  // another matrix.
  const std::array<float, 3> angles{25, -40, 60};
  const platform::ScriptedKey key{.frame = 0, .position = {1, 2, 3}, .rotation = angles};
  const engine::Matrix4x4 expected = engine::Matrix4x4::TRS(
      {1, 2, 3}, engine::Quaternion::Euler({angles[0], angles[1], angles[2]}), {1, 1, 1});
  const platform::Pose pose = key.ToPose();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(pose.m[i], expected.m[i], 1e-5) << i;
}

}  // namespace
}  // namespace tracking
