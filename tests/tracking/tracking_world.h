#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/codec/opencv_image_codec.h"
#include "backends/tracking/scripted_tracking_library.h"
#include "engine/engine.h"
#include "platform/capture_log_sink.h"
#include "platform/storage/file_system.h"
#include "support/fake_web_service.h"
#include "support/recording_analytics.h"
#include "support/temporary_folder.h"
#include "tracking/ar_engine/ar_engine.h"
#include "tracking/image_targets/image_target_controller.h"
#include "tracking/image_targets/image_tracker_behaviour.h"

namespace tracking_test {

// An AR world over the scripted tracker: targets are found, moved and lost as the timeline says,
// frame by frame (the AR engine has no camera, so every unpaused engine frame is a camera frame,
// numbered from 0). Pictures are served as files through the fake web service.
class TrackingWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  // `timeline` is the scripted tracker's JSON; it must be set before the engine is made.
  // `Library` may be a scripted library changed for a test.
  template <class Library = platform::ScriptedTrackingLibrary>
  void MakeEngine(const std::string& timeline = R"({"targets": {}})") {
    auto parsed = platform::ScriptedTimeline::FromJson(timeline);
    ASSERT_TRUE(parsed) << parsed.Error();
    library = std::make_unique<Library>(std::move(parsed).Value());
    engine =
        std::make_unique<engine::Engine>(platform::Services{.web = &web,
                                                            .analytics = &analytics,
                                                            .imageCodec = &codec,
                                                            .tracking = library.get(),
                                                            .camera = camera,
                                                            .persistentDataPath = storage.path(),
                                                            .streamingAssetsPath = storage.path()});
  }

  // A 16 x 12 picture served at file://<storage>/<name>; returns its absolute path.
  std::string ServePicture(const std::string& name) {
    platform::Image image{.width = 16, .height = 12};
    for (int i = 0; i < 16 * 12; ++i)
      image.rgba.insert(image.rgba.end(), {std::uint8_t(i), std::uint8_t(3 * i), 90, 255});
    auto png = codec.EncodePng(image);
    EXPECT_TRUE(png);
    const std::string path = (storage / name).string();
    web.SetResponse("file://" + path,
                    {.body = std::string(png.Value().begin(), png.Value().end())});
    return path;
  }

  ImageTrackerBehaviour& Tracker() {
    if (!tracker)
      tracker = engine->CreateGameObject("ImageTracker").AddComponent<ImageTrackerBehaviour>();
    return *tracker;
  }

  // A controller for a served picture, named as the timeline names it, on a new object (or `on`).
  template <class Kind = ImageTargetController>
  Kind& Controller(const std::string& name, engine::GameObject* on = nullptr) {
    engine::GameObject& object = on ? *on : engine->CreateGameObject(name);
    auto* controller = object.AddComponent<Kind>();
    controller->TargetName = name;
    controller->TargetPath = ServePicture(name + ".png");
    controller->Type = ImageTargetController::PathType::Absolute;
    controller->ImageTracker = &Tracker();
    return *controller;
  }

  // Runs until every controller's target is loaded into the tracker, then starts the tracker.
  void LoadAndStart(std::size_t controllers) {
    ASSERT_TRUE(engine->RunUntil(
        [&] { return Tracker().LoadedControllers().size() == controllers; }, 30, kFrame));
    ASSERT_TRUE(Tracker().StartTracker());
  }
  // Runs at least one frame, and on until the AR engine has handed on camera frame `index`.
  // Loading takes a few frames, so keys before the tracker started apply to its first frame.
  void RunToCameraFrame(long long index) {
    auto& ar = engine->system<tracking::ArEngine>();
    engine->Tick(kFrame);
    ASSERT_TRUE(engine->RunUntil(
        [&] { return ar.currentFrame() && ar.currentFrame()->index >= index; }, 600, kFrame));
  }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logGuard{log};
  testing_support::TemporaryFolder storage;
  platform::FakeWebService web;
  platform::RecordingAnalytics analytics;
  platform::OpenCvImageCodec codec;
  std::unique_ptr<platform::ScriptedTrackingLibrary> library;
  // The run's camera, when a test sets one before MakeEngine.
  platform::CameraDevice* camera = nullptr;
  std::unique_ptr<engine::Engine> engine;
  ImageTrackerBehaviour* tracker = nullptr;
};

}  // namespace tracking_test
