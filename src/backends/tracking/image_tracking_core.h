#pragma once

#include <array>
#include <memory>
#include <opencv2/core.hpp>
#include <set>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/image_tracker_settings.h"
#include "backends/tracking/one_euro_filter.h"
#include "backends/tracking/recogniser.h"
#include "backends/tracking/target_follower.h"
#include "platform/tracking/camera_frame.h"
#include "platform/tracking/tracker_result.h"

namespace platform {

// The image tracker's state from frame to frame, used by one thread at a time: which targets are
// followed, their found/lost hysteresis, pose smoothing and the report on each frame.
// Recognitions are handed in with Adopt (they may come from an earlier frame); a recognised
// target is a candidate until it has been followed on `framesToFind` frames, and a found target
// is lost after `missesToLose` frames in a row in which it could not be followed (until then it
// keeps its last pose).
class ImageTrackingCore {
 public:
  explicit ImageTrackingCore(const ImageTrackerSettings& settings);

  void SetSimultaneousNum(int count) { simultaneous_ = count; }

  TrackerResult Track(const std::shared_ptr<const CameraFrame>& frame, const cv::Mat& grey);
  void Adopt(const std::vector<Detection>& detections);

  // Whether a recognition would be of use: fewer targets followed than may be tracked at once, or
  // a found target missed in the last frame (it may have jumped further than flow reaches).
  bool WantsRecognition() const;
  // Where a recognition should look (everywhere but the pages followed in the last frame) and
  // whom to skip.
  cv::Mat RecognitionMask(const cv::Size& frame) const;
  std::set<int> Followed() const;

  // The target is no longer followed; a found one is reported lost in the next report.
  void Forget(int runtimeId);
  // Every found target is reported lost in the next report.
  void ForgetAll();
  // A report on the last frame again, with the losses of Forget and ForgetAll that no frame has
  // reported yet.
  TrackerResult TakeLosses(const std::shared_ptr<const CameraFrame>& lastFrame);
  bool HasPendingLosses() const { return !pendingLost_.empty(); }

 private:
  struct FollowedTarget {
    std::shared_ptr<const FeatureImageTarget> target;
    cv::Matx33d homography;
    std::vector<cv::Point2f> previousCorners;  // empty: no motion estimate
    int confirmations = 1;
    int misses = 0;
    bool found = false;
    std::vector<OneEuroFilter> filters;
    Pose pose;
  };

  cv::Matx33d Predict(const FollowedTarget& track) const;
  void Smooth(FollowedTarget& track, const std::vector<cv::Point2f>& corners,
              const CameraFrame& frame);

  ImageTrackerSettings settings_;
  TargetFollower follower_;
  int simultaneous_ = 1;
  std::vector<FollowedTarget> tracks_;
  std::vector<std::shared_ptr<Target>> pendingLost_;
};

// The intrinsics of a frame, or a 60° field of view when the source gave none.
CameraIntrinsics IntrinsicsOf(const CameraFrame& frame);

}  // namespace platform
