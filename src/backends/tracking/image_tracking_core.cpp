/*
 * Carries followed pages from one camera frame to the next and turns them into found, lost and
 * tracked reports. Adopt puts recognised pages into tracks_; Track then predicts each page's
 * homography, has the follower correct it against the grey frame, and smooths a found page's
 * corners into a pose. The miss counts Track leaves behind decide whether WantsRecognition asks
 * for a search and which pages RecognitionMask and Followed keep out of it. Losses from Forget and
 * ForgetAll wait in pendingLost_ until Track or TakeLosses reports them.
 */
#include "backends/tracking/image_tracking_core.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

#include "backends/tracking/pose_from_corners.h"

namespace platform {
namespace {

std::vector<cv::Point2f> CornersOf(const FeatureImageTarget& target, const cv::Matx33d& h) {
  std::vector<cv::Point2f> corners;
  cv::perspectiveTransform(target.ReferenceCorners(), corners, cv::Mat(h));
  return corners;
}

// Reports hold non-const targets while the tracks hold const ones; the cast shares ownership of
// the same object and copies nothing.
std::shared_ptr<Target> Shared(const std::shared_ptr<const FeatureImageTarget>& target) {
  return std::const_pointer_cast<FeatureImageTarget>(target);
}

}  // namespace

CameraIntrinsics IntrinsicsOf(const CameraFrame& frame) {
  // Intrinsics given for another frame width would not fit this frame's pixels, so they too give
  // way to the 60° default.
  if (frame.intrinsics.fx > 0 && frame.intrinsics.width == frame.width) return frame.intrinsics;
  return CameraIntrinsics::FromFieldOfView(frame.width, frame.height, 60.0);
}

ImageTrackingCore::ImageTrackingCore(const ImageTrackerSettings& settings)
    : settings_(settings), follower_(settings) {}

cv::Matx33d ImageTrackingCore::Predict(const FollowedTarget& track) const {
  if (track.previousCorners.empty()) return track.homography;
  // Constant velocity of the corners, damped: a wrong guess costs more than a late one.
  const std::vector<cv::Point2f> now = CornersOf(*track.target, track.homography);
  std::vector<cv::Point2f> ahead(4);
  // A corner that moved from x = 100 to x = 110 is expected at 110 + 0.7 * 10 = 117.
  for (int i = 0; i < 4; ++i) ahead[i] = now[i] + 0.7f * (now[i] - track.previousCorners[i]);
  return cv::Matx33d(cv::getPerspectiveTransform(track.target->ReferenceCorners(), ahead));
}

void ImageTrackingCore::Smooth(FollowedTarget& track, const std::vector<cv::Point2f>& corners,
                               const CameraFrame& frame) {
  // Two filters per corner, x at 2i and y at 2i + 1, so corner 3 uses filters 6 and 7. They keep
  // their state between frames, which is why they live in the track.
  if (track.filters.empty())
    track.filters.assign(8, OneEuroFilter(settings_.smoothingMinCutoff, settings_.smoothingBeta,
                                          settings_.smoothingDerivativeCutoff));
  std::vector<cv::Point2f> smoothed(4);
  for (int i = 0; i < 4; ++i) {
    smoothed[i].x = static_cast<float>(track.filters[2 * i].Filter(corners[i].x, frame.timestamp));
    smoothed[i].y =
        static_cast<float>(track.filters[2 * i + 1].Filter(corners[i].y, frame.timestamp));
  }
  // The page is taken to be `scale` wide: a scale of 0.2 with an aspect ratio of 1.5 gives sides
  // of 0.2 and 0.3. If no pose comes out, the track keeps its former one.
  const double width = track.target->scale();
  if (auto pose = PoseFromCorners(smoothed, width, width * track.target->aspectRatio(),
                                  IntrinsicsOf(frame)))
    track.pose = *pose;
}

TrackerResult ImageTrackingCore::Track(const std::shared_ptr<const CameraFrame>& frame,
                                       const cv::Mat& grey) {
  TrackerResult result{.kind = TrackerKind::Image,
                       .frameIndex = frame->index,
                       .timestamp = frame->timestamp,
                       .frame = frame};
  result.lost = std::exchange(pendingLost_, {});
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    FollowedTarget& track = *it;
    const auto followed = follower_.Follow(*track.target, Predict(track), grey);
    if (followed) {
      // Must come before the homography is replaced: Predict measures the motion between these
      // corners and the new ones.
      track.previousCorners = CornersOf(*track.target, track.homography);
      track.homography = followed->homography;
      track.misses = 0;
      ++track.confirmations;
      // A track starts with one confirmation from its recognition, so with framesToFind at 2 the
      // first successful follow makes it found.
      if (!track.found && track.confirmations >= settings_.framesToFind) {
        track.found = true;
        track.filters.clear();
        result.found.push_back(Shared(track.target));
      }
      if (track.found) Smooth(track, CornersOf(*track.target, track.homography), *frame);
    } else {
      ++track.misses;
      // Without a fresh position there is no velocity, so the next prediction is the last known
      // homography unchanged.
      track.previousCorners.clear();
      // A candidate goes at its first miss and without a report, as it was never announced. With
      // missesToLose at 3, a found target survives two misses in a row and is lost on the third.
      const bool lose = !track.found || track.misses >= settings_.missesToLose;
      if (lose) {
        if (track.found) result.lost.push_back(Shared(track.target));
        it = tracks_.erase(it);
        continue;
      }
    }
    // Also reached by a found target that was just missed but not yet lost: it is still reported
    // as tracked, with its last pose.
    if (track.found)
      result.instances.push_back({TargetStatus::Tracked, Shared(track.target), track.pose});
    ++it;
  }
  return result;
}

bool ImageTrackingCore::WantsRecognition() const {
  // Only found targets can have misses here, since Track erases a candidate at its first one.
  return static_cast<int>(tracks_.size()) < simultaneous_ ||
         std::any_of(tracks_.begin(), tracks_.end(),
                     [](const FollowedTarget& t) { return t.misses > 0; });
}

void ImageTrackingCore::Adopt(const std::vector<Detection>& detections) {
  for (const Detection& detection : detections) {
    const int id = detection.target->runtimeId();
    auto known = std::find_if(tracks_.begin(), tracks_.end(),
                              [&](const FollowedTarget& t) { return t.target->runtimeId() == id; });
    if (known != tracks_.end()) {
      // A found target that was missed is seen again where it jumped to.
      known->homography = detection.homography;
      // The jump to the detected place is not motion; kept corners would make Predict carry the
      // page on beyond it.
      known->previousCorners.clear();
      continue;
    }
    // Detections earlier in the list take the free places; once the limit is reached, further new
    // targets are dropped.
    if (static_cast<int>(tracks_.size()) < simultaneous_)
      tracks_.push_back({.target = detection.target, .homography = detection.homography});
  }
}

cv::Mat ImageTrackingCore::RecognitionMask(const cv::Size& frame) const {
  cv::Mat mask(frame, CV_8U, cv::Scalar(255));
  for (const FollowedTarget& track : tracks_) {
    // A missed page stays visible to the recogniser, so that it can be found again, even at its
    // old place.
    if (track.misses > 0) continue;
    std::vector<cv::Point> outline;
    for (const cv::Point2f& c : CornersOf(*track.target, track.homography))
      outline.emplace_back(cv::Point(c));
    cv::fillConvexPoly(mask, outline, cv::Scalar(0));
    // The thick outline widens the hole by about 8 pixels, keeping features on the page's border
    // out of the search too.
    cv::polylines(mask, outline, true, cv::Scalar(0), 16);
  }
  return mask;
}

std::set<int> ImageTrackingCore::Followed() const {
  std::set<int> ids;
  for (const FollowedTarget& track : tracks_)
    if (track.misses == 0) ids.insert(track.target->runtimeId());
  return ids;
}

void ImageTrackingCore::Forget(int runtimeId) {
  for (auto it = tracks_.begin(); it != tracks_.end(); ++it) {
    if (it->target->runtimeId() != runtimeId) continue;
    if (it->found) pendingLost_.push_back(Shared(it->target));
    tracks_.erase(it);
    // The erase invalidated the iterator, and Adopt keeps at most one track per runtime id, so the
    // search ends here.
    return;
  }
}

void ImageTrackingCore::ForgetAll() {
  for (const FollowedTarget& track : tracks_)
    if (track.found) pendingLost_.push_back(Shared(track.target));
  tracks_.clear();
}

// Repeats the stored poses without following anything, so miss and confirmation counts stay as
// they are. With no last frame, the index is -1 and the timestamp 0.
TrackerResult ImageTrackingCore::TakeLosses(const std::shared_ptr<const CameraFrame>& lastFrame) {
  TrackerResult result{.kind = TrackerKind::Image,
                       .frameIndex = lastFrame ? lastFrame->index : -1,
                       .timestamp = lastFrame ? lastFrame->timestamp : 0,
                       .frame = lastFrame};
  for (const FollowedTarget& track : tracks_)
    if (track.found)
      result.instances.push_back({TargetStatus::Tracked, Shared(track.target), track.pose});
  result.lost = std::exchange(pendingLost_, {});
  return result;
}

}  // namespace platform
