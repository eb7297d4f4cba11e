/*
 * Follows recognised objects from frame to frame and decides when each counts as found or lost.
 * Adopt queues recognitions; the next Track flows their poses from the image they were made in to
 * the current one, then follows the remaining objects from the previous frame. In both cases
 * Follow flows model points picked by Project and solves the pose from where they land. An object
 * starts as an unreported candidate, becomes found after enough frames, and is reported lost only
 * if it had been found.
 */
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
// Followed points are placed afresh once fewer than this share of them is left.
constexpr double kReseedShare = 0.7;

}  // namespace

void ObjectTrackingCore::Adopt(ObjectRecognition recognition) {
  if (!recognition.detections.empty()) adopted_.push_back(std::move(recognition));
}

// Returns model points, scaled and in OpenCV's frame, paired by index with their pixels. A point
// is kept when it lies in front of the camera, inside the frame's margin, and its normal is within
// about 78 degrees of the direction back to the camera.
ObjectTrackingCore::SeenPoints ObjectTrackingCore::Project(const FeatureObjectTarget& target,
                                                           const CvPose& pose,
                                                           const cv::Size& frame,
                                                           const CameraIntrinsics& camera) const {
  const ObjectFeatures& f = target.features();
  const cv::Matx33d r = pose.Rotation();
  SeenPoints seen;
  for (std::size_t i = 0; i < f.trackingPoints.size(); ++i) {
    const cv::Point3f p = ToCvFrame(f.trackingPoints[i] * target.scale());
    const cv::Vec3d inCamera = r * cv::Vec3d(p.x, p.y, p.z) + pose.tvec;
    const cv::Point3f n = ToCvFrame(f.trackingNormals[i]);
    const cv::Vec3d normal = r * cv::Vec3d(n.x, n.y, n.z);
    if (inCamera[2] <= 0 || normal.dot(cv::normalize(inCamera)) > -kMostOblique) continue;
    const cv::Point2f pixel(static_cast<float>(camera.fx * inCamera[0] / inCamera[2] + camera.cx),
                            static_cast<float>(camera.fy * inCamera[1] / inCamera[2] + camera.cy));
    if (pixel.x < kImageMargin || pixel.y < kImageMargin || pixel.x > frame.width - kImageMargin ||
        pixel.y > frame.height - kImageMargin)
      continue;
    seen.model.push_back(p);
    seen.image.push_back(pixel);
  }
  if (static_cast<int>(seen.model.size()) > settings_.trackingPoints) {
    SeenPoints spread;
    // 400 visible points and a limit of 160 give a step of 2.5 and the indices 0, 2, 5, 7 up to
    // 397, which spreads the choice over the whole list.
    const double step = static_cast<double>(seen.model.size()) / settings_.trackingPoints;
    for (int i = 0; i < settings_.trackingPoints; ++i) {
      const auto k = static_cast<std::size_t>(i * step);
      spread.model.push_back(seen.model[k]);
      spread.image.push_back(seen.image[k]);
    }
    seen = std::move(spread);
  }
  return seen;
}

// `points` must hold pixels in `from` that belong to `pose`. An empty result means the object
// could not be followed: Track then counts a miss or passes over the recognition.
std::optional<ObjectTrackingCore::FollowResult> ObjectTrackingCore::Follow(
    SeenPoints points, const CvPose& pose, const cv::Mat& from, const cv::Mat& to,
    const CameraIntrinsics& camera) const {
  const auto count = static_cast<double>(points.model.size());
  if (count < settings_.minTrackedPoints) return std::nullopt;
  // The same pixel buffer is taken as the same image, so the pose already holds.
  if (from.data == to.data) return FollowResult{pose, std::move(points)};

  std::vector<cv::Point2f> next, back;
  std::vector<std::uint8_t> status, backStatus;
  std::vector<float> error;
  const cv::Size window(settings_.flowWindow, settings_.flowWindow);
  cv::calcOpticalFlowPyrLK(from, to, points.image, next, status, error, window,
                           settings_.flowLevels);
  // Flowing back from the landing place exposes points that slid onto something else: they do not
  // return to where they started.
  cv::calcOpticalFlowPyrLK(to, from, next, back, backStatus, error, window, settings_.flowLevels);
  SeenPoints flowed;
  for (std::size_t i = 0; i < points.image.size(); ++i)
    if (status[i] && backStatus[i] &&
        cv::norm(back[i] - points.image[i]) < settings_.flowBackError) {
      flowed.model.push_back(points.model[i]);
      flowed.image.push_back(next[i]);
    }
  if (static_cast<int>(flowed.model.size()) < settings_.minTrackedPoints) return std::nullopt;
  auto solved =
      SolvePose(flowed.model, flowed.image, camera, settings_.trackingRansacPixels, 100, &pose);
  if (!solved) return std::nullopt;
  const auto inliers = static_cast<double>(solved->inliers.size());
  // The share is of the points that went in, not of those that survived the flow: 160 going in
  // need 64 inliers by default.
  if (inliers < settings_.minTrackedPoints || inliers < settings_.minTrackedRatio * count)
    return std::nullopt;
  if (RotationDifferenceDegrees(solved->pose.ToPose(), pose.ToPose()) > kMostTurnDegrees)
    return std::nullopt;
  FollowResult out{.pose = solved->pose};
  // Outliers are dropped for good, so the set shrinks from frame to frame until Track places it
  // afresh.
  for (int i : solved->inliers) {
    out.points.model.push_back(flowed.model[i]);
    out.points.image.push_back(flowed.image[i]);
  }
  return out;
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
      // The recognised pose belongs to the image it was made in, so it is carried into the current
      // frame before it is compared or stored.
      auto followed = Follow(Project(*d.target, d.pose, recognition.grey.size(), camera), d.pose,
                             recognition.grey, grey, camera);
      if (!followed) continue;
      const CvPose* pose = &followed->pose;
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
          // The pose waits here for the next recognition to confirm it. lastAnchor moves, which
          // puts off the next recognition, but lastConfirmed does not, so disputes alone cannot
          // keep the object alive. Left out of `fresh`, it is still followed by flow below.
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
      // The count must be read before the next line moves the points out.
      it->second.seededPoints = followed->points.model.size();
      it->second.points = std::move(followed->points);
      it->second.misses = 0;
      it->second.lastAnchor = frames_;
      it->second.lastConfirmed = frames_;
      // Marks the pose as already in this frame; the loop below would otherwise flow it from the
      // previous one.
      fresh.insert(id);
    }
  adopted_.clear();

  for (auto it = followed_.begin(); it != followed_.end();) {
    FollowedObject& f = it->second;
    if (!fresh.contains(it->first)) {
      // The points keep the model points they were found as, so that a pose a little off does
      // not place them beside those and keep itself off; they are placed by the pose afresh
      // when too few are left.
      if (f.points.model.size() < kReseedShare * static_cast<double>(f.seededPoints)) {
        // The pose is still the previous frame's, matching the image the flow below starts from.
        // With 100 points seeded this happens once 69 are left.
        f.points = Project(*f.target, f.pose, grey.size(), camera);
        f.seededPoints = f.points.model.size();
      }
      auto followed = previous_.empty()
                          ? std::nullopt
                          : Follow(std::move(f.points), f.pose, previous_, grey, camera);
      if (followed) {
        f.pose = followed->pose;
        f.points = std::move(followed->points);
        ++f.framesSeen;
        f.misses = 0;
      } else {
        f.points = {};
        ++f.misses;
      }
    }
    // A candidate that cannot be followed was a chance recognition. Flow alone would follow a
    // vanished object's place on a still background for ever: an object that recognition has not
    // seen for a while is gone.
    const bool unconfirmed = frames_ - f.lastConfirmed > settings_.unconfirmedFramesToLose;
    // A candidate goes at its first miss, a found object by default at its third in a row.
    if ((!f.found && f.misses > 0) || f.misses >= settings_.missesToLose || unconfirmed) {
      if (f.found) result.lost.push_back(f.target);
      it = followed_.erase(it);
      continue;
    }
    // A candidate with a miss was erased above, so misses is 0 here and `reported` gets its first
    // value in this same frame.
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
  // The assignment shares the pixels, so the caller must not write the next frame into the same
  // buffer: Follow would see equal data pointers and keep the old pose. It comes last because the
  // loop above still flows from the older image.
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
  // A missed object is due at once; with reanchorFrames at 1, the others are due again from the
  // next frame.
  for (const auto& [id, f] : followed_)
    if (f.misses == 0 && frames_ - f.lastAnchor < settings_.reanchorFrames) ids.insert(id);
  return ids;
}

// A found object's loss is held for the next Track or TakeLosses; a candidate goes silently, as it
// was never announced.
void ObjectTrackingCore::Forget(int runtimeId) {
  auto it = followed_.find(runtimeId);
  if (it == followed_.end()) return;
  if (it->second.found) pendingLosses_.push_back(it->second.target);
  followed_.erase(it);
}

void ObjectTrackingCore::ForgetAll() {
  while (!followed_.empty()) Forget(followed_.begin()->first);
  // Queued recognitions would bring objects back on the next frame, and no flow should start from
  // an image seen before the reset.
  adopted_.clear();
  previous_.release();
}

// Delivers losses without a new frame: nothing is followed or counted, and found objects are
// repeated with their last reported pose.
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
