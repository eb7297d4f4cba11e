#pragma once

#include "backends/backend_only.h"
#include "backends/codec/opencv_image_codec.h"
#include "backends/tracking/image_tracker_settings.h"
#include "backends/tracking/target_description.h"
#include "backends/tracking/target_features.h"
#include "platform/tracking/tracking_library.h"

namespace platform {

// The real tracking library: image targets recognised by their ORB features and followed by
// optical flow (OpenCvImageTracker). It has no object tracker yet.
class OpenCvTrackingLibrary : public TrackingLibrary {
 public:
  explicit OpenCvTrackingLibrary(ImageTrackerSettings trackerSettings = {},
                                 TargetFeatureSettings featureSettings = {})
      : trackerSettings_(trackerSettings), featureSettings_(featureSettings) {}

  // What `orvanta target compile` writes for a picture.
  TargetDescription Describe(const ImageTargetParameters& parameters) const;

  Result<std::shared_ptr<const Image>> DecodeImage(const TrackingBuffer& file) const override;
  Result<std::shared_ptr<ImageTarget>> CreateImageTarget(
      const ImageTargetParameters& parameters) const override;
  Result<std::shared_ptr<ImageTarget>> CreateImageTargetFromData(
      const TrackingBuffer& data) const override;
  std::unique_ptr<ImageTracker> CreateImageTracker() const override;

  bool ObjectTrackerAvailable() const override { return false; }
  Result<std::unique_ptr<ObjectTracker>> CreateObjectTracker() const override;
  Result<std::shared_ptr<ObjectTarget>> CreateObjectTarget(
      const ObjectTargetParameters& parameters) const override;

 private:
  ImageTrackerSettings trackerSettings_;
  TargetFeatureSettings featureSettings_;
  OpenCvImageCodec codec_;
};

}  // namespace platform
