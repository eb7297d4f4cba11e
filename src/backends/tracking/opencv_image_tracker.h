#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/callback_queue.h"
#include "backends/tracking/feature_index.h"
#include "backends/tracking/image_tracker_settings.h"
#include "backends/tracking/image_tracking_core.h"
#include "backends/tracking/recogniser.h"
#include "backends/tracking/unpolled_report.h"
#include "platform/tracking/tracker.h"

namespace platform {

// The image tracker over OpenCV. Threaded (the default), a tracking thread follows the found
// targets on the newest submitted frame and a recognition thread looks for further targets on
// the newest frame it was given, so neither the frame loop nor the tracking waits for a
// recognition; the report on a frame reaches the main thread at the next Poll after it is done.
// Unthreaded, SubmitFrame does both before it returns.
class OpenCvImageTracker : public ImageTracker {
 public:
  explicit OpenCvImageTracker(ImageTrackerSettings settings = {});
  ~OpenCvImageTracker() override;

  void LoadTarget(std::shared_ptr<Target> target, TargetCallback done) override;
  void UnloadTarget(std::shared_ptr<Target> target, TargetCallback done) override;
  std::vector<std::shared_ptr<Target>> Targets() const override;

  bool Start() override;
  void Stop() override;
  bool IsRunning() const override { return running_; }

  int SimultaneousNum() const override { return simultaneous_; }
  void SetSimultaneousNum(int count) override;

  void SubmitFrame(std::shared_ptr<const CameraFrame> frame) override;
  std::optional<TrackerResult> Poll() override;

 private:
  struct RecognitionJob {
    cv::Mat grey;
    cv::Mat mask;
    std::set<int> skip;
  };

  // Runs on the tracking thread (or inline): commands, adoption, following, recognition hand-off.
  void Process(const std::shared_ptr<const CameraFrame>& frame);
  void ApplyCommands();
  void Command(std::function<void(ImageTrackingCore&)> command);
  std::vector<Detection> RunRecognition(const RecognitionJob& job);
  void TrackingLoop();
  void RecognitionLoop();

  const ImageTrackerSettings settings_;
  std::atomic<bool> running_{false};
  std::atomic<int> simultaneous_{1};
  CallbackQueue callbacks_;

  mutable std::mutex mutex_;  // guards everything below up to the threads
  std::condition_variable wake_;
  bool quit_ = false;
  std::vector<std::shared_ptr<Target>> targets_;
  std::uint64_t targetsVersion_ = 0;
  std::shared_ptr<const CameraFrame> nextFrame_;
  std::vector<std::function<void(ImageTrackingCore&)>> commands_;
  std::optional<RecognitionJob> job_;
  bool recognising_ = false;
  std::vector<Detection> detections_;
  UnpolledReport report_;
  std::shared_ptr<const CameraFrame> lastFrame_;

  // Used by the recognition side only (the recognition thread, or inline).
  std::shared_ptr<const FeatureIndex> index_;
  std::uint64_t indexVersion_ = ~0ull;
  Recogniser recogniser_;
  // Used by the tracking side only.
  ImageTrackingCore core_;

  std::thread trackingThread_;
  std::thread recognitionThread_;
};

}  // namespace platform
