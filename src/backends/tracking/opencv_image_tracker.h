#pragma once

#include "backends/backend_only.h"
#include "backends/tracking/image_tracking_pipeline.h"
#include "backends/tracking/threaded_tracker.h"
#include "platform/tracking/tracker.h"

namespace platform {

// The image tracker over OpenCV: the threaded shell over the image pipeline.
class OpenCvImageTracker final : public ThreadedTracker<ImageTrackingPipeline, ImageTracker> {
 public:
  explicit OpenCvImageTracker(ImageTrackerSettings settings = {}) : ThreadedTracker(settings) {}
};

}  // namespace platform
