#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <optional>
#include <set>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/feature_index.h"
#include "backends/tracking/image_tracker_settings.h"
#include "backends/tracking/spread_features.h"
#include "backends/tracking/target_follower.h"

namespace platform {

// A target recognised in a frame: which one and where (homography from reference pixels to
// frame pixels).
struct Detection {
  std::shared_ptr<const FeatureImageTarget> target;
  cv::Matx33d homography;
  int inliers = 0;
};

// Finds loaded targets in a grey frame: ORB keypoints of the frame, one query of the shared
// feature index, votes per target, a RANSAC homography for the targets with most votes, and the
// target's picture aligned with the frame from there.
class Recogniser {
 public:
  explicit Recogniser(const ImageTrackerSettings& settings);

  // `mask` (same size as the frame, or empty) marks where to look; targets whose runtime id is
  // in `skip` are not reported (they are tracked already).
  std::vector<Detection> Recognise(const FeatureIndex& index, const cv::Mat& grey,
                                   const cv::Mat& mask, const std::set<int>& skip) const;

 private:
  // The homography that aligns the target's picture with the frame, starting from the fit of its
  // matches; none when it does not align.
  std::optional<cv::Matx33d> Align(const FeatureImageTarget& target, const cv::Matx33d& homography,
                                   const std::vector<cv::Point2f>& inFrom,
                                   const std::vector<cv::Point2f>& inTo, const cv::Mat& grey) const;

  ImageTrackerSettings settings_;
  SpreadFeatureDetector detector_;
  TargetFollower aligner_;  // a recogniser serves one thread, as the follower's scratch wants
};

// Whether the page outline a homography gives is a plausible view of a flat page: convex, in
// its original corner order, not too small, not folded.
bool PlausibleOutline(const std::vector<cv::Point2f>& corners, const cv::Size& frame,
                      double minAreaFraction);

}  // namespace platform
