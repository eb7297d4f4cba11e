#pragma once

#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>
#include <set>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/object_recogniser.h"
#include "backends/tracking/object_tracker_settings.h"
#include "backends/tracking/object_tracking_core.h"
#include "platform/tracking/camera_frame.h"
#include "platform/tracking/target.h"
#include "platform/tracking/tracker_result.h"

namespace platform {

// What the object tracker does on each side of its threaded shell: the tracking side follows
// objects with the core and asks for recognitions (which also re-anchor followed objects); the
// recognition side matches the frame against the index of every loaded object.
class ObjectTrackingPipeline {
 public:
  using Settings = ObjectTrackerSettings;
  using Core = ObjectTrackingCore;
  struct Job {
    cv::Mat grey;
    CameraIntrinsics camera;
    std::set<int> skip;
  };
  using Recognition = ObjectRecognition;
  // An inline recognition is followed on its own frame, so it is found without a frame's delay.
  static constexpr bool kRecognisesBeforeFollowing = true;

  explicit ObjectTrackingPipeline(const ObjectTrackerSettings& settings)
      : core(settings), recogniser_(settings) {}

  static bool Accepts(const std::shared_ptr<Target>& target);
  static void KeepOnly(Recognition& recognition, const std::function<bool(const Target*)>& loaded);
  static bool IsEmpty(const Recognition& recognition) { return recognition.detections.empty(); }

  // Tracking side.
  void Adopt(Recognition recognition) { core.Adopt(std::move(recognition)); }
  TrackerResult Track(const std::shared_ptr<const CameraFrame>& frame, const cv::Mat& grey);
  std::optional<Job> WantedJob(const CameraFrame& frame, const cv::Mat& grey) const;
  TrackerResult TakeLosses(const std::shared_ptr<const CameraFrame>& lastFrame);
  ObjectTrackingCore core;

  // Recognition side.
  void Index(const std::vector<std::shared_ptr<Target>>& targets);
  Recognition Recognise(const Job& job) const;

 private:
  std::shared_ptr<const ObjectIndex> index_;
  ObjectRecogniser recogniser_;
};

}  // namespace platform
