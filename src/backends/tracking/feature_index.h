#pragma once

#include <memory>
#include <opencv2/features2d.hpp>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/feature_image_target.h"
#include "backends/tracking/hamming_hash_index.h"

namespace platform {

// One approximate-nearest-neighbour index (locality-sensitive hashing over the binary ORB
// descriptors) over the features of every loaded target, so a camera frame's descriptors are
// matched against all targets at once instead of target by target.
class FeatureIndex {
 public:
  struct Match {
    int target;             // position in targets()
    cv::Point2f reference;  // the target's keypoint, in reference pixels
    cv::Point2f frame;      // the frame's keypoint
    float turn = 0;         // frame keypoint's orientation minus the target's, in degrees
    float scale = 1;        // frame keypoint's size over the target's
  };

  explicit FeatureIndex(std::vector<std::shared_ptr<const FeatureImageTarget>> targets);

  const std::vector<std::shared_ptr<const FeatureImageTarget>>& targets() const { return targets_; }
  bool empty() const { return targets_.empty(); }

  // The frame keypoints whose nearest target feature passes the ratio test and the distance
  // limit; one match per frame keypoint.
  std::vector<Match> MatchFrame(const std::vector<cv::KeyPoint>& keypoints,
                                const cv::Mat& descriptors, float ratio, int maxHamming) const;

 private:
  std::vector<std::shared_ptr<const FeatureImageTarget>> targets_;
  // Per row of the index: which target and which of its keypoints.
  std::vector<int> rowTarget_;
  std::vector<cv::KeyPoint> rowKeypoint_;
  HammingHashIndex index_;
};

}  // namespace platform
