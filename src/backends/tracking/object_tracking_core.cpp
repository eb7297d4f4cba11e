#include "backends/tracking/object_tracking_core.h"

#include <algorithm>
#include <opencv2/video/tracking.hpp>

namespace platform {
namespace {

// A surface seen more obliquely than this gives flow too poor to follow.
constexpr double kMostOblique = 0.2;
constexpr float kImageMargin = 8;
// Between two frames an object turns less than this; a larger turn is a wrong fit.
constexpr double kMostTurnDegrees = 30;
constexpr double kMostReanchorDegrees = 10;

}  // namespace

void ObjectTrackingCore::Adopt(ObjectRecognition recognition) {
  if (!recognition.detections.empty()) adopted_.push_back(std::move(recognition));
}

std::optional<CvPose> ObjectTrackingCore::Follow(const FeatureObjectTarget& target,
                                                 const CvPose& pose, const cv::Mat& from,
                                                 const cv::Mat& to,
                                                 const CameraIntrinsics& camera) const {
  const ObjectFeatures& f = target.features();
  const cv::Matx33d r = pose.Rotation();
  std::vector<cv::Point3f> visible;
  std::vector<cv::Point2f> projected;
  for (std::size_t i = 0; i < f.trackingPoints.size(); ++i) {
    const cv::Point3f p = ToCvFrame(f.trackingPoints[i] * target.scale());
    const cv::Vec3d inCamera = r * cv::Vec3d(p.x, p.y, p.z) + pose.tvec;
    const cv::Point3f n = ToCvFrame(f.trackingNormals[i]);
    const cv::Vec3d normal = r * cv::Vec3d(n.x, n.y, n.z);
    if (inCamera[2] <= 0 || normal.dot(cv::normalize(inCamera)) > -kMostOblique) continue;
    const cv::Point2f pixel(static_cast<float>(camera.fx * inCamera[0] / inCamera[2] + camera.cx),
                            static_cast<float>(camera.fy * inCamera[1] / inCamera[2] + camera.cy));
    if (pixel.x < kImageMargin || pixel.y < kImageMargin || pixel.x > from.cols - kImageMargin ||
        pixel.y > from.rows - kImageMargin)
      continue;
    visible.push_back(p);
    projected.push_back(pixel);
  }
  // An even spread of the visible points when there are more than are worth following.
  if (static_cast<int>(visible.size()) > settings_.trackingPoints) {
    std::vector<cv::Point3f> v;
    std::vector<cv::Point2f> p;
    const double step = static_cast<double>(visible.size()) / settings_.trackingPoints;
    for (int i = 0; i < settings_.trackingPoints; ++i) {
      const auto k = static_cast<std::size_t>(i * step);
      v.push_back(visible[k]);
      p.push_back(projected[k]);
    }
    visible.swap(v);
    projected.swap(p);
  }
  if (static_cast<int>(visible.size()) < settings_.minTrackedPoints) return std::nullopt;
  if (from.data == to.data) return pose;

  std::vector<cv::Point2f> next, back;
  std::vector<std::uint8_t> status, backStatus;
  std::vector<float> error;
  const cv::Size window(settings_.flowWindow, settings_.flowWindow);
  cv::calcOpticalFlowPyrLK(from, to, projected, next, status, error, window, settings_.flowLevels);
  cv::calcOpticalFlowPyrLK(to, from, next, back, backStatus, error, window, settings_.flowLevels);
  std::vector<cv::Point3f> model;
  std::vector<cv::Point2f> image;
  for (std::size_t i = 0; i < projected.size(); ++i)
    if (status[i] && backStatus[i] && cv::norm(back[i] - projected[i]) < settings_.flowBackError) {
      model.push_back(visible[i]);
      image.push_back(next[i]);
    }
  if (static_cast<int>(model.size()) < settings_.minTrackedPoints) return std::nullopt;
  auto solved = SolvePose(model, image, camera, settings_.trackingRansacPixels, 100, &pose);
  if (!solved) return std::nullopt;
  const auto inliers = static_cast<double>(solved->inliers.size());
  if (inliers < settings_.minTrackedPoints ||
      inliers < settings_.minTrackedRatio * static_cast<double>(visible.size()))
    return std::nullopt;
  if (RotationDifferenceDegrees(solved->pose.ToPose(), pose.ToPose()) > kMostTurnDegrees)
    return std::nullopt;
  return solved->pose;
}

TrackerResult ObjectTrackingCore::Track(const CameraFrame& frame, const cv::Mat& grey) {
  ++frames_;
  TrackerResult result{
      .kind = TrackerKind::Object, .frameIndex = frame.index, .timestamp = frame.timestamp};
  result.lost = std::move(pendingLosses_);
  pendingLosses_.clear();
  const CameraIntrinsics& camera = frame.intrinsics;

  std::set<int> fresh;
  for (ObjectRecognition& recognition : adopted_)
    for (const ObjectDetection& d : recognition.detections) {
      const int id = d.target->runtimeId();
      auto it = followed_.find(id);
      if (it == followed_.end() && static_cast<int>(followed_.size()) >= simultaneous_) continue;
      auto pose = Follow(*d.target, d.pose, recognition.grey, grey, camera);
      if (!pose) continue;
      // A flat face seen head on has two poses that fit it about as well; a recognition that
      // disagrees with the followed pose replaces it only when the next one agrees with it.
      if (it != followed_.end()) {
        FollowedObject& f = it->second;
        const bool agrees =
            RotationDifferenceDegrees(pose->ToPose(), f.pose.ToPose()) <= kMostReanchorDegrees;
        const bool confirmed =
            f.disputed &&
            RotationDifferenceDegrees(pose->ToPose(), f.disputed->ToPose()) <= kMostReanchorDegrees;
        if (!agrees && !confirmed) {
          f.disputed = *pose;
          f.lastAnchor = frames_;
          continue;
        }
        f.disputed.reset();
      }
      if (it == followed_.end()) {
        it = followed_
                 .emplace(id, FollowedObject{.target = d.target,
                                             .smoother =
                                                 PoseSmoother(settings_.smoothingMinCutoff,
                                                              settings_.smoothingRotationBeta,
                                                              settings_.smoothingTranslationBeta)})
                 .first;
        ++it->second.framesSeen;
      }
      it->second.pose = *pose;
      it->second.misses = 0;
      it->second.lastAnchor = frames_;
      it->second.lastConfirmed = frames_;
      fresh.insert(id);
    }
  adopted_.clear();

  for (auto it = followed_.begin(); it != followed_.end();) {
    FollowedObject& f = it->second;
    if (!fresh.contains(it->first)) {
      auto pose =
          previous_.empty() ? std::nullopt : Follow(*f.target, f.pose, previous_, grey, camera);
      if (pose) {
        f.pose = *pose;
        ++f.framesSeen;
        f.misses = 0;
      } else {
        ++f.misses;
      }
    }
    // A candidate that cannot be followed was a chance recognition. Flow alone would follow a
    // vanished object's place on a still background for ever: an object that recognition has not
    // seen for a while is gone.
    const bool unconfirmed = frames_ - f.lastConfirmed > settings_.unconfirmedFramesToLose;
    if ((!f.found && f.misses > 0) || f.misses >= settings_.missesToLose || unconfirmed) {
      if (f.found) result.lost.push_back(f.target);
      it = followed_.erase(it);
      continue;
    }
    if (!f.found && f.framesSeen >= settings_.framesToFind) {
      f.found = true;
      result.found.push_back(f.target);
    }
    if (f.found) {
      // A frame without the object keeps its last pose.
      if (f.misses == 0) f.reported = f.smoother.Filter(f.pose, frame.timestamp).ToPose();
      result.instances.push_back(
          {.status = TargetStatus::Tracked, .target = f.target, .pose = f.reported});
    }
    ++it;
  }
  previous_ = grey;
  return result;
}

bool ObjectTrackingCore::WantsRecognition() const {
  if (static_cast<int>(followed_.size()) < simultaneous_) return true;
  return !std::ranges::all_of(
      followed_, [&](const auto& entry) { return NotDueForRecognition().contains(entry.first); });
}

std::set<int> ObjectTrackingCore::Followed() const {
  std::set<int> ids;
  for (const auto& [id, f] : followed_) ids.insert(id);
  return ids;
}

std::set<int> ObjectTrackingCore::NotDueForRecognition() const {
  std::set<int> ids;
  for (const auto& [id, f] : followed_)
    if (f.misses == 0 && frames_ - f.lastAnchor < settings_.reanchorFrames) ids.insert(id);
  return ids;
}

void ObjectTrackingCore::Forget(int runtimeId) {
  auto it = followed_.find(runtimeId);
  if (it == followed_.end()) return;
  if (it->second.found) pendingLosses_.push_back(it->second.target);
  followed_.erase(it);
}

void ObjectTrackingCore::ForgetAll() {
  while (!followed_.empty()) Forget(followed_.begin()->first);
  adopted_.clear();
  previous_.release();
}

TrackerResult ObjectTrackingCore::TakeLosses(long long frameIndex, double timestamp) {
  TrackerResult result{
      .kind = TrackerKind::Object, .frameIndex = frameIndex, .timestamp = timestamp};
  result.lost = std::move(pendingLosses_);
  pendingLosses_.clear();
  for (const auto& [id, f] : followed_)
    if (f.found)
      result.instances.push_back(
          {.status = TargetStatus::Tracked, .target = f.target, .pose = f.reported});
  return result;
}

}  // namespace platform
