#pragma once

#include <map>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>
#include <set>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/object_recogniser.h"
#include "backends/tracking/object_tracker_settings.h"
#include "backends/tracking/pose_smoother.h"
#include "platform/tracking/camera_frame.h"
#include "platform/tracking/tracker_result.h"

namespace platform {

// Recognitions handed to the follower, with the grey frame they were made on.
struct ObjectRecognition {
  cv::Mat grey;
  std::vector<ObjectDetection> detections;
};

// The object tracker's state from frame to frame, on one thread: which objects are followed,
// their poses, and the found/lost hysteresis. Each frame, every followed object's visible surface
// points are projected by its last pose into the previous frame and found in this one by
// pyramidal Lucas-Kanade flow; the pose follows from those points and the model's by RANSAC PnP,
// refined on the inliers. The points are taken afresh from the model every frame, so what the
// flow gets wrong does not pile up in the points, and fresh recognitions re-anchor the pose.
class ObjectTrackingCore {
 public:
  explicit ObjectTrackingCore(const ObjectTrackerSettings& settings) : settings_(settings) {}

  // Takes recognised objects: new ones (up to the simultaneous limit) as candidates, followed
  // ones to re-anchor their pose. Each is followed from its recognition's frame into the next
  // frame tracked.
  void Adopt(ObjectRecognition recognition);
  TrackerResult Track(const CameraFrame& frame, const cv::Mat& grey);

  bool WantsRecognition() const;
  std::set<int> Followed() const;
  // Objects that need no recognition now: followed ones that were re-anchored recently.
  std::set<int> NotDueForRecognition() const;
  void Forget(int runtimeId);
  void ForgetAll();
  void SetSimultaneousNum(int count) { simultaneous_ = std::max(1, count); }
  bool HasPendingLosses() const { return !pendingLosses_.empty(); }
  TrackerResult TakeLosses(long long frameIndex, double timestamp);

 private:
  // Model points and where they were seen in the last frame.
  struct SeenPoints {
    std::vector<cv::Point3f> model;
    std::vector<cv::Point2f> image;
  };
  struct FollowResult {
    CvPose pose;
    SeenPoints points;  // the inliers, at their places in the frame followed into
  };

  struct FollowedObject {
    std::shared_ptr<FeatureObjectTarget> target;
    CvPose pose;
    SeenPoints points;
    std::size_t seededPoints = 0;  // how many `points` had when last placed by the pose
    int framesSeen = 0;
    int misses = 0;
    bool found = false;
    long long lastAnchor = 0;
    long long lastConfirmed = 0;  // the last frame a recognition agreed with the followed pose
    // A recognised pose that disagreed with the followed one, waiting for a second opinion.
    std::optional<CvPose> disputed;
    PoseSmoother smoother;
    Pose reported;
  };

  // The target's surface points that face the camera under `pose`, placed by it in a frame of
  // this size (an even spread of them when there are more than are worth following).
  SeenPoints Project(const FeatureObjectTarget& target, const CvPose& pose, const cv::Size& frame,
                     const CameraIntrinsics& camera) const;
  std::optional<FollowResult> Follow(SeenPoints points, const CvPose& pose, const cv::Mat& from,
                                     const cv::Mat& to, const CameraIntrinsics& camera) const;

  const ObjectTrackerSettings& settings_;
  int simultaneous_ = 1;
  std::map<int, FollowedObject> followed_;  // by runtime id
  std::vector<ObjectRecognition> adopted_;
  cv::Mat previous_;
  long long frames_ = 0;
  std::vector<std::shared_ptr<Target>> pendingLosses_;
};

}  // namespace platform
