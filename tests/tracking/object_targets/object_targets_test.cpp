#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "backends/tracking/buffered_object_target.h"
#include "content_store/records/scene_utilities.h"
#include "engine/render/camera.h"
#include "tracking/ar_engine/pose_to_transform.h"
#include "tracking/camera/ar_session.h"
#include "tracking/object_targets/object_target_controller.h"
#include "tracking/object_targets/object_tracker_behaviour.h"
#include "tracking/tracking_world.h"

namespace {

using Centre = ObjectTrackerBehaviour::CenterMode;

class ObjectTargetsTest : public tracking_test::TrackingWorld {
 protected:
  // The loading lines the runs wait for are diagnostic ones.
  ObjectTargetsTest() { Orvanta::SceneManagement::SceneUtilities::debugEnabled = true; }
  ~ObjectTargetsTest() override { Orvanta::SceneManagement::SceneUtilities::debugEnabled = false; }
  // The behaviour first, then the AR session that initialises it and feeds it frames.
  ObjectTrackerBehaviour& ObjectTracker(int simultaneous = 1) {
    if (!objectTracker) {
      objectTracker =
          engine->CreateGameObject("ObjectTracker").AddComponent<ObjectTrackerBehaviour>();
      objectTracker->SimultaneousNum = simultaneous;
      auto& cameraObject = engine->CreateGameObject("ARCamera");
      cameraObject.SetTag(engine::Camera::kMainCameraTag);
      arCamera = cameraObject.AddComponent<engine::Camera>();
      cameraObject.AddComponent<ARSession>();
    }
    return *objectTracker;
  }

  // A controller whose three files are served under /m/<name>.*; `obj` is the model's content.
  ObjectTargetController& Object(const std::string& name, const std::string& obj = "v 0 0 0\n") {
    for (const auto& [extension, body] : {std::pair{".obj", obj},
                                          {".mtl", std::string("newmtl a\n")},
                                          {".jpg", std::string("jpg")}})
      web.SetResponse("file:///m/" + name + extension, {.body = body});
    auto* controller = engine->CreateGameObject(name).AddComponent<ObjectTargetController>();
    controller->ObjPath = "/m/" + name + ".obj";
    controller->MtlPath = "/m/" + name + ".mtl";
    controller->JpgPath = "/m/" + name + ".jpg";
    controller->Storage = ObjectTargetController::PathType::Absolute;
    controller->Tracker = &ObjectTracker();
    return *controller;
  }

  // Runs frames until `done` (at most about 5 s): targets are created on a thread of their own,
  // so each frame gives it a little time.
  bool RunUntilCreated(const std::function<bool()>& done) {
    return engine->RunUntil(
        [&] {
          if (done()) return true;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return false;
        },
        5000, kFrame);
  }

  // Runs until the tracker has answered the loads of `count` controllers. The creation of the
  // targets takes a varying number of frames: the camera is paused meanwhile, so that the
  // timeline's frames count from the loaded targets.
  void RunUntilLoaded(std::size_t count) {
    auto& ar = engine->system<tracking::ArEngine>();
    ar.Pause();
    ASSERT_TRUE(RunUntilCreated([&] {
      return objectTracker->targetControllers &&
             objectTracker->targetControllers->size() == count &&
             std::ranges::count_if(log->Messages(platform::LogLevel::Info), [](const auto& m) {
               return m.starts_with("Load target:");
             }) == static_cast<long>(count);
    }));
    ar.Resume();
  }

  ObjectTrackerBehaviour* objectTracker = nullptr;
  engine::Camera* arCamera = nullptr;
};

engine::Vector3 Position(const engine::Matrix4x4& m) { return {m(0, 3), m(1, 3), m(2, 3)}; }

void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST_F(ObjectTargetsTest, LoadsTheThreeFilesKeyedByTheirAddressesAndHidesTheObject) {
  MakeEngine();
  ObjectTargetController& mug = Object("mug");
  RunUntilLoaded(1);
  ASSERT_TRUE(mug.objTarget);
  const auto& target = static_cast<const platform::BufferedObjectTarget&>(*mug.objTarget);
  EXPECT_EQ(target.objPath(), "file:///m/mug.obj");
  EXPECT_EQ(target.buffers().size(), 3u);
  EXPECT_TRUE(target.buffers().contains("file:///m/mug.mtl"));
  EXPECT_EQ(target.name(), "mug");
  EXPECT_EQ(mug.getWWWPath("a.obj", ObjectTargetController::PathType::StreamingAssets),
            "file://" + (storage / "a.obj").string());
  EXPECT_EQ(mug.getWWWPath("http://x/a.obj", ObjectTargetController::PathType::Unchanged),
            "http://x/a.obj");
  EXPECT_FALSE(mug.gameObject().activeSelf()) << "hidden until found";
  EXPECT_TRUE(log->Contains("Load target: mug"));
}

TEST_F(ObjectTargetsTest, FoundShowsAndPlacesTheObjectAndLostHidesItOnce) {
  MakeEngine(R"({"targets": {}, "objects": {"mug": [
      {"frame": 20, "position": [0.1, 0.2, 1.0], "rotation": [0, 30, 0]},
      {"frame": 40, "lost": true}]}})");
  ObjectTargetController& mug = Object("mug");
  RunUntilLoaded(1);
  EXPECT_FALSE(mug.Tracked);
  RunToCameraFrame(21);
  engine->Tick(kFrame);
  EXPECT_TRUE(mug.Tracked);
  EXPECT_TRUE(mug.gameObject().activeSelf());
  ExpectNear(mug.transform().localPosition(), {0.1f, 0.2f, 1.0f}, "placed at the pose");
  EXPECT_NEAR(mug.transform().localEulerAngles().y, 30, 1e-3);
  RunToCameraFrame(41);
  engine->Tick(kFrame);
  EXPECT_FALSE(mug.Tracked);
  EXPECT_FALSE(mug.gameObject().activeSelf());
}

TEST_F(ObjectTargetsTest, PlacesObjectsAndTheCameraByTheChosenCentre) {
  struct Case {
    Centre centre;
    bool centreOnA;  // SpecificTarget: A is set as the centre
    engine::Vector3 a, b, camera;
  };
  // A at (0, 0, 1) turned 90° about y; B at (0.5, 0, 2), unturned.
  const auto poseA = tracking::ToMatrix(platform::Pose::FromPositionEuler({0, 0, 1}, {0, 90, 0}));
  const auto poseB = tracking::ToMatrix(platform::Pose::FromPositionEuler({0.5f, 0, 2}, {0, 0, 0}));
  const engine::Vector3 bFromA = Position(poseA.Inverse() * poseB);
  const engine::Vector3 cameraFromA = Position(poseA.Inverse());
  const std::vector<Case> cases{
      {Centre::Camera, false, {0, 0, 1}, {0.5f, 0, 2}, {0, 0, 0}},
      {Centre::SpecificTarget, true, {0, 0, 0}, bFromA, cameraFromA},
      {Centre::FirstTarget, false, {0, 0, 0}, bFromA, cameraFromA},
      // A specific centre that is not set: the camera stays put, as with the camera centre.
      {Centre::SpecificTarget, false, {0, 0, 1}, {0.5f, 0, 2}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    MakeEngine(R"({"targets": {}, "objects": {
        "a": [{"frame": 0, "position": [0, 0, 1], "rotation": [0, 90, 0]}],
        "b": [{"frame": 2, "position": [0.5, 0, 2]}]}})");
    objectTracker = nullptr;
    log->Clear();
    ObjectTrackerBehaviour& behaviour = ObjectTracker(2);
    behaviour.CenterTarget = c.centre;
    ObjectTargetController& a = Object("a");
    ObjectTargetController& b = Object("b");
    if (c.centreOnA) behaviour.CenterImageTarget = &a;
    RunUntilLoaded(2);
    // B comes after A, whichever was created first.
    for (int i = 0; i < 5; ++i) engine->Tick(kFrame);
    ASSERT_TRUE(a.Tracked && b.Tracked);
    const std::string what = "centre " + std::to_string(static_cast<int>(c.centre));
    ExpectNear(a.transform().localPosition(), c.a, (what + ": A").c_str());
    ExpectNear(b.transform().localPosition(), c.b, (what + ": B").c_str());
    ExpectNear(arCamera->transform().localPosition(), c.camera, (what + ": camera").c_str());
    if (c.centre == Centre::FirstTarget) {
      EXPECT_EQ(behaviour.CenterImageTarget.get(), &a);
    }
  }
}

// Holds each object target's creation until released (or a while has passed) and notes the
// thread it ran on.
class HeldCreationLibrary : public platform::ScriptedTrackingLibrary {
 public:
  using ScriptedTrackingLibrary::ScriptedTrackingLibrary;
  platform::Result<std::shared_ptr<platform::ObjectTarget>> CreateObjectTarget(
      const platform::ObjectTargetParameters& parameters) const override {
    createdOn = std::this_thread::get_id();
    released.wait_for(std::chrono::seconds(5));
    return ScriptedTrackingLibrary::CreateObjectTarget(parameters);
  }
  void Release() { release.set_value(); }

  mutable std::atomic<std::thread::id> createdOn;  // no thread until a creation begins

 private:
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
};

TEST_F(ObjectTargetsTest, CreatesTheTargetOffTheFrameLoopWhileFramesGoOn) {
  MakeEngine<HeldCreationLibrary>();
  auto& held = static_cast<HeldCreationLibrary&>(*library);
  ObjectTargetController& mug = Object("mug");
  ASSERT_TRUE(RunUntilCreated([&] { return held.createdOn.load() != std::thread::id(); }));
  EXPECT_NE(held.createdOn.load(), std::this_thread::get_id()) << "created on another thread";
  for (int i = 0; i < 5; ++i) engine->Tick(kFrame);
  EXPECT_FALSE(mug.objTarget) << "frames go on while the target is being created";
  held.Release();
  RunUntilLoaded(1);
  EXPECT_TRUE(mug.objTarget);
}

TEST_F(ObjectTargetsTest, ReportsTheErrorsOfAMissingTrackerAndOfTargetsThatCannotLoad) {
  // A run without object tracking: the session's Init fails and so does the start.
  engine = std::make_unique<engine::Engine>(platform::Services{.web = &web});
  ObjectTracker();
  engine->Tick(kFrame);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "object tracker not support"));
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "object tracker is null"));
  EXPECT_FALSE(objectTracker->tracker);

  // A tracker that nothing initialised.
  MakeEngine();
  auto* alone = engine->CreateGameObject("Alone").AddComponent<ObjectTrackerBehaviour>();
  log->Clear();
  EXPECT_FALSE(alone->StartTracker());
  EXPECT_EQ(alone->Input(), nullptr);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "object tracker is null"));

  // A file that cannot be fetched: its error is logged and the target is never created.
  MakeEngine();
  objectTracker = nullptr;
  ObjectTargetController& missing = Object("missing");
  missing.JpgPath = "/m/nowhere.jpg";
  log->Clear();
  for (int i = 0; i < 10; ++i) engine->Tick(kFrame);
  EXPECT_FALSE(missing.objTarget);
  EXPECT_EQ(objectTracker->targetControllers->size(), 0u);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "nowhere.jpg"));

  // A model the library refuses (on the thread that creates targets, so it may take frames).
  ObjectTargetController& empty = Object("empty", "");
  EXPECT_TRUE(RunUntilCreated(
      [&] { return log->Contains(platform::LogLevel::Error, "object target create failed"); }));
  EXPECT_FALSE(empty.objTarget);
}

}  // namespace
