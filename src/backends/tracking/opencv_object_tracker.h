#pragma once

#include "backends/backend_only.h"
#include "backends/tracking/object_tracking_pipeline.h"
#include "backends/tracking/threaded_tracker.h"
#include "platform/tracking/tracker.h"

namespace platform {

// The object tracker over OpenCV: the threaded shell over the object pipeline. Threaded, the
// recognition thread also re-anchors followed objects on the newest frame it was given.
class OpenCvObjectTracker final : public ThreadedTracker<ObjectTrackingPipeline, ObjectTracker> {
 public:
  explicit OpenCvObjectTracker(ObjectTrackerSettings settings = {}) : ThreadedTracker(settings) {}
};

}  // namespace platform
