#pragma once

#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>
#include <set>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/feature_index.h"
#include "backends/tracking/image_tracker_settings.h"
#include "backends/tracking/image_tracking_core.h"
#include "backends/tracking/recogniser.h"
#include "platform/tracking/camera_frame.h"
#include "platform/tracking/target.h"
#include "platform/tracking/tracker_result.h"

namespace platform {

// What the image tracker does on each side of its threaded shell: the tracking side follows
// pages with the core and asks for a recognition where no page is followed; the recognition side
// matches the frame against the index of every loaded page.
class ImageTrackingPipeline {
 public:
  using Settings = ImageTrackerSettings;
  using Core = ImageTrackingCore;
  struct Job {
    cv::Mat grey;
    cv::Mat mask;
    std::set<int> skip;
  };
  using Recognition = std::vector<Detection>;
  // An inline recognition looks where no page was followed on the frame, so it comes after.
  static constexpr bool kRecognisesBeforeFollowing = false;

  explicit ImageTrackingPipeline(const ImageTrackerSettings& settings)
      : core(settings), recogniser_(settings) {}

  static bool Accepts(const std::shared_ptr<Target>& target);
  static void KeepOnly(Recognition& recognition, const std::function<bool(const Target*)>& loaded);
  static bool IsEmpty(const Recognition& recognition) { return recognition.empty(); }

  // Tracking side.
  void Adopt(Recognition recognition) { core.Adopt(recognition); }
  TrackerResult Track(const std::shared_ptr<const CameraFrame>& frame, const cv::Mat& grey) {
    return core.Track(frame, grey);
  }
  std::optional<Job> WantedJob(const CameraFrame& frame, const cv::Mat& grey) const;
  TrackerResult TakeLosses(const std::shared_ptr<const CameraFrame>& lastFrame) {
    return core.TakeLosses(lastFrame);
  }
  ImageTrackingCore core;

  // Recognition side.
  void Index(const std::vector<std::shared_ptr<Target>>& targets);
  Recognition Recognise(const Job& job) const;

 private:
  std::shared_ptr<const FeatureIndex> index_;
  Recogniser recogniser_;
};

}  // namespace platform
