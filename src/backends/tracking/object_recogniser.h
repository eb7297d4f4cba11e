#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <optional>
#include <set>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/feature_object_target.h"
#include "backends/tracking/hamming_hash_index.h"
#include "backends/tracking/object_pose.h"
#include "backends/tracking/object_tracker_settings.h"
#include "platform/tracking/camera_intrinsics.h"

namespace platform {

// The descriptors of every loaded object in one hashing index.
class ObjectIndex {
 public:
  explicit ObjectIndex(std::vector<std::shared_ptr<FeatureObjectTarget>> targets);

  struct Match {
    int target;  // into targets()
    int point;   // into the target's features
    cv::Point2f seen;
  };
  std::vector<Match> MatchFrame(const std::vector<cv::KeyPoint>& keypoints,
                                const cv::Mat& descriptors, const ObjectTrackerSettings& s) const;
  const std::vector<std::shared_ptr<FeatureObjectTarget>>& targets() const { return targets_; }

 private:
  std::vector<std::shared_ptr<FeatureObjectTarget>> targets_;
  std::vector<int> rowTarget_, rowPoint_;
  HammingHashIndex index_;
};

// An object recognised in a frame, with the pose that the frame's features give it.
struct ObjectDetection {
  std::shared_ptr<FeatureObjectTarget> target;
  CvPose pose;
  int inliers = 0;
};

// Finds loaded objects in a grey frame: the frame's ORB features are matched against every
// object's descriptors, the matches vote per object, and the objects with most votes get a pose
// by RANSAC PnP that must be carried by enough inliers on surfaces facing the camera.
class ObjectRecogniser {
 public:
  explicit ObjectRecogniser(const ObjectTrackerSettings& settings);
  std::vector<ObjectDetection> Recognise(const ObjectIndex& index, const cv::Mat& grey,
                                         const CameraIntrinsics& camera,
                                         const std::set<int>& skip) const;

 private:
  const ObjectTrackerSettings& settings_;
  cv::Ptr<cv::Feature2D> orb_;
};

// Solves a pose from model points and their image points by RANSAC PnP and refines it on the
// inliers; `guess` starts the search from a known pose. Empty when the points do not agree.
struct SolvedPose {
  CvPose pose;
  std::vector<int> inliers;
};
std::optional<SolvedPose> SolvePose(const std::vector<cv::Point3f>& model,
                                    const std::vector<cv::Point2f>& image,
                                    const CameraIntrinsics& camera, double pixels, int iterations,
                                    const CvPose* guess);

}  // namespace platform
