#pragma once

#include "backends/backend_only.h"
#include "backends/codec/opencv_image_codec.h"
#include "backends/model/textured_model.h"
#include "backends/tracking/image_tracker_settings.h"
#include "backends/tracking/object_description.h"
#include "backends/tracking/object_features.h"
#include "backends/tracking/object_tracker_settings.h"
#include "backends/tracking/target_description.h"
#include "backends/tracking/target_features.h"
#include "platform/tracking/tracking_library.h"

namespace platform {

// The real tracking library: image targets recognised by their ORB features and followed by
// optical flow (OpenCvImageTracker), and 3D objects recognised from their models' features and
// followed the same way (OpenCvObjectTracker).
class OpenCvTrackingLibrary : public TrackingLibrary {
 public:
  explicit OpenCvTrackingLibrary(ImageTrackerSettings trackerSettings = {},
                                 TargetFeatureSettings featureSettings = {},
                                 ObjectTrackerSettings objectTrackerSettings = {},
                                 ObjectFeatureSettings objectFeatureSettings = {})
      : trackerSettings_(trackerSettings),
        featureSettings_(featureSettings),
        objectTrackerSettings_(objectTrackerSettings),
        objectFeatureSettings_(std::move(objectFeatureSettings)) {}

  // What `orvanta target compile` writes for a picture.
  TargetDescription Describe(const ImageTargetParameters& parameters) const;

  Result<std::shared_ptr<const Image>> DecodeImage(const TrackingBuffer& file) const override;
  Result<std::shared_ptr<ImageTarget>> CreateImageTarget(
      const ImageTargetParameters& parameters) const override;
  Result<std::shared_ptr<ImageTarget>> CreateImageTargetFromData(
      const TrackingBuffer& data) const override;
  std::unique_ptr<ImageTracker> CreateImageTracker() const override;

  // What `orvanta target compile --object` writes for a model (parameters.buffers are unused).
  // Fails when the model's texture has no detail to recognise it by.
  Result<ObjectDescription> DescribeObject(const TexturedModel& model,
                                           const ObjectTargetParameters& parameters) const;
  // The same from the OBJ file among `buffers` under `objPath`, with its material file and
  // pictures beside it under the same folder.
  Result<ObjectDescription> DescribeObject(const ObjectTargetParameters& parameters) const;

  bool ObjectTrackerAvailable() const override { return true; }
  Result<std::unique_ptr<ObjectTracker>> CreateObjectTracker() const override;
  Result<std::shared_ptr<ObjectTarget>> CreateObjectTarget(
      const ObjectTargetParameters& parameters) const override;

 private:
  ImageTrackerSettings trackerSettings_;
  TargetFeatureSettings featureSettings_;
  ObjectTrackerSettings objectTrackerSettings_;
  ObjectFeatureSettings objectFeatureSettings_;
  OpenCvImageCodec codec_;
};

}  // namespace platform
