/*
 * Turns pictures and compiled target data into image targets, and hands out the tracker that
 * follows them. Both routes end in the same target type: one computes the features from the
 * picture, the other reads them from the data. Failures come back as results carrying a message.
 */
#include "backends/tracking/opencv_tracking_library.h"

#include "backends/tracking/buffered_object_target.h"
#include "backends/tracking/feature_image_target.h"
#include "backends/tracking/image_conversion.h"
#include "backends/tracking/image_target_checks.h"
#include "backends/tracking/opencv_image_tracker.h"

namespace platform {

TargetDescription OpenCvTrackingLibrary::Describe(const ImageTargetParameters& parameters) const {
  return {.name = parameters.name,
          .uid = parameters.uid,
          .meta = parameters.meta,
          .scale = parameters.scale,
          .features = TargetFeatures::Compute(RgbaView(*parameters.image), featureSettings_)};
}

Result<std::shared_ptr<const Image>> OpenCvTrackingLibrary::DecodeImage(
    const TrackingBuffer& file) const {
  auto image = codec_.Decode(file.data());
  if (!image) return Result<std::shared_ptr<const Image>>::Failure(image.Error());
  return Result<std::shared_ptr<const Image>>::Success(
      std::make_shared<const Image>(std::move(image).Value()));
}

Result<std::shared_ptr<ImageTarget>> OpenCvTrackingLibrary::CreateImageTarget(
    const ImageTargetParameters& parameters) const {
  // Checked first, since Describe dereferences the image pointer.
  if (std::string error = ImageTargetParametersError(parameters); !error.empty())
    return Result<std::shared_ptr<ImageTarget>>::Failure(error);
  TargetDescription d = Describe(parameters);
  // A picture without keypoints, such as an evenly coloured one, could never be matched in a
  // frame, so it is refused here rather than loaded and never found.
  if (d.features.KeypointCount() == 0)
    return Result<std::shared_ptr<ImageTarget>>::Failure("the picture of '" + parameters.name +
                                                         "' has no features to recognise it by");
  return Result<std::shared_ptr<ImageTarget>>::Success(FeatureImageTarget::Create(
      d.name, d.uid, d.meta, d.scale, parameters.image, std::move(d.features)));
}

Result<std::shared_ptr<ImageTarget>> OpenCvTrackingLibrary::CreateImageTargetFromData(
    const TrackingBuffer& data) const {
  auto description = TargetDescription::Read(data.data());
  if (!description) return Result<std::shared_ptr<ImageTarget>>::Failure(description.Error());
  TargetDescription& d = description.Value();
  // The target's picture is rebuilt from the grey reference stored with the features, so it has no
  // colour. This must come before the features are moved into the target below.
  auto image = ImageFromGrey(d.features.reference);
  return Result<std::shared_ptr<ImageTarget>>::Success(
      FeatureImageTarget::Create(std::move(d.name), std::move(d.uid), std::move(d.meta), d.scale,
                                 std::move(image), std::move(d.features)));
}

// Each call makes a separate tracker with its own targets and threads, from the same settings.
std::unique_ptr<ImageTracker> OpenCvTrackingLibrary::CreateImageTracker() const {
  return std::make_unique<OpenCvImageTracker>(trackerSettings_);
}

Result<std::unique_ptr<ObjectTracker>> OpenCvTrackingLibrary::CreateObjectTracker() const {
  return Result<std::unique_ptr<ObjectTracker>>::Failure(
      "this tracking library has no object tracker");
}

// Object targets can be created from their parameters even though no tracker here will follow
// them.
Result<std::shared_ptr<ObjectTarget>> OpenCvTrackingLibrary::CreateObjectTarget(
    const ObjectTargetParameters& parameters) const {
  return BufferedObjectTarget::Create(parameters);
}

}  // namespace platform
