#pragma once

#include <memory>
#include <vector>

#include "platform/tracking/camera_frame.h"
#include "platform/tracking/camera_intrinsics.h"
#include "platform/tracking/pose.h"
#include "platform/tracking/tracker.h"
#include "platform/tracking/tracker_result.h"

namespace tracking {

// One tracker's report within a frame of the AR engine.
struct ArTrackerReport {
  platform::Tracker* tracker = nullptr;
  platform::TrackerResult result;
};

// What the AR engine hands to its listeners in a frame's poll phase.
struct ArFrame {
  // The camera frame handed to the trackers in this engine frame (null when none arrived).
  std::shared_ptr<const platform::CameraFrame> input;
  // The camera frame to draw behind the content in this engine frame: the picture of the newest
  // report that came with one, so content placed from a report sits on the picture the report was
  // computed on (a tracker on its own threads reports a frame or so after it was taken). The
  // newest camera frame before the first report, when no tracker is running, or when the trackers
  // fell behind by more than `ArEngine::kMaxShownLag` frames. Null while there is no picture.
  std::shared_ptr<const platform::CameraFrame> shown;
  // Reports of the attached trackers that finished a camera frame since the last engine frame,
  // in attach order. A tracker without a report here has nothing new: its targets keep the state
  // of its last report (trackers that work on their own threads report in a later frame).
  std::vector<ArTrackerReport> results;
  // Turns the camera image upright for the screen (identity: the camera's image is upright).
  platform::Pose imageRotation;
  platform::CameraIntrinsics camera;
  // The camera faces the user: its picture is shown mirrored left to right, and content is
  // placed on the mirrored picture (the trackers see the picture as taken).
  bool mirrored = false;
  // Clockwise quarter turns of the screen against the camera image.
  int screenRotation = 0;

  // The report of this tracker in this frame, or null.
  const platform::TrackerResult* ResultOf(const platform::Tracker& tracker) const {
    for (const ArTrackerReport& report : results)
      if (report.tracker == &tracker) return &report.result;
    return nullptr;
  }
};

}  // namespace tracking
