#pragma once

#include <filesystem>

#include "backends/backend_only.h"
#include "backends/codec/opencv_image_codec.h"
#include "backends/tracking/scripted_timeline.h"
#include "platform/tracking/tracking_library.h"

namespace platform {

// A tracking library whose trackers follow a timeline (see ScriptedTimeline) instead of the
// camera: for tests of the components above the seam and for `orvanta run --tracker
// scripted:FILE`. Targets are made as the real library makes them (pictures decoded, target
// descriptions read and checked) but nothing is computed from their pictures.
class ScriptedTrackingLibrary : public TrackingLibrary {
 public:
  explicit ScriptedTrackingLibrary(ScriptedTimeline timeline) : timeline_(std::move(timeline)) {}

  const ScriptedTimeline& timeline() const { return timeline_; }

  Result<std::shared_ptr<const Image>> DecodeImage(const TrackingBuffer& file) const override;
  Result<std::shared_ptr<ImageTarget>> CreateImageTarget(
      const ImageTargetParameters& parameters) const override;
  Result<std::shared_ptr<ImageTarget>> CreateImageTargetFromData(
      const TrackingBuffer& data) const override;
  std::unique_ptr<ImageTracker> CreateImageTracker() const override;

  bool ObjectTrackerAvailable() const override { return true; }
  Result<std::unique_ptr<ObjectTracker>> CreateObjectTracker() const override;
  Result<std::shared_ptr<ObjectTarget>> CreateObjectTarget(
      const ObjectTargetParameters& parameters) const override;

 private:
  ScriptedTimeline timeline_;
  OpenCvImageCodec codec_;
};

}  // namespace platform
