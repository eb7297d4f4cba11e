#pragma once

#include <opencv2/core.hpp>
#include <optional>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/feature_image_target.h"
#include "backends/tracking/image_tracker_settings.h"

namespace platform {

// Follows a target from its predicted homography into a new frame without drift: the reference
// image is warped by the prediction, brightness-matched to the frame, and its corners are found
// in the frame by pyramidal optical flow. Every correspondence ties a reference point to the
// frame, never frame to frame, so errors do not add up over time.
class TargetFollower {
 public:
  explicit TargetFollower(const ImageTrackerSettings& settings) : settings_(settings) {}

  struct Followed {
    cv::Matx33d homography;
    int inliers = 0;
  };
  // None when too few points were found again (the page left, is hidden or blurred beyond use).
  std::optional<Followed> Follow(const FeatureImageTarget& target, const cv::Matx33d& predicted,
                                 const cv::Mat& grey) const;

 private:
  std::optional<Followed> FollowOnce(const FeatureImageTarget& target, const cv::Matx33d& predicted,
                                     const cv::Mat& grey) const;
  ImageTrackerSettings settings_;
  // Images reused from frame to frame (a follower serves one thread): allocating them anew for
  // every frame costs more in page faults than filling them.
  struct Scratch {
    cv::Mat templ, valid, outside;
  };
  mutable Scratch scratch_;
};

}  // namespace platform
