#pragma once

#include <memory>
#include <vector>

#include "platform/tracking/camera_frame.h"
#include "platform/tracking/pose.h"
#include "platform/tracking/target.h"

namespace platform {

// The values follow the tracking library's numbering: a tracked instance is 3.
enum class TargetStatus { Unknown = 0, Undefined = 1, Detected = 2, Tracked = 3 };

// One target as a tracker saw it in one frame.
struct TargetInstance {
  TargetStatus status = TargetStatus::Unknown;
  std::shared_ptr<Target> target;
  Pose pose;
};

enum class TrackerKind { Image, Object };

// What a tracker reports for one camera frame. `instances` holds the targets tracked in that
// frame, already past the tracker's found/lost hysteresis. `found` and `lost` are the changes
// since the tracker's previous report, so none is missed when the main thread skips a result.
struct TrackerResult {
  TrackerKind kind = TrackerKind::Image;
  long long frameIndex = -1;
  double timestamp = 0;
  // The camera frame the report was computed on (null when the tracker saw none): content placed
  // from this report sits on this picture, so it is the picture to draw behind it.
  std::shared_ptr<const CameraFrame> frame;
  std::vector<TargetInstance> instances;
  std::vector<std::shared_ptr<Target>> found;
  std::vector<std::shared_ptr<Target>> lost;

  // The tracked instance of this target, or null.
  const TargetInstance* Find(int runtimeId) const {
    for (const TargetInstance& instance : instances)
      if (instance.target && instance.target->runtimeId() == runtimeId) return &instance;
    return nullptr;
  }
};

}  // namespace platform
