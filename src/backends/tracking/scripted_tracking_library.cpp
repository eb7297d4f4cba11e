/*
 * Makes images, targets and trackers for a run driven by a timeline. Both trackers are instances
 * of one template: the image tracker gets the timeline's targets, the object tracker its objects.
 * Each keeps a reference to its map inside this library's timeline_, so the library must outlive
 * the trackers it makes.
 */
#include "backends/tracking/scripted_tracking_library.h"

#include "backends/tracking/buffered_object_target.h"
#include "backends/tracking/image_conversion.h"
#include "backends/tracking/image_target_checks.h"
#include "backends/tracking/plain_image_target.h"
#include "backends/tracking/scripted_tracker.h"
#include "backends/tracking/target_description.h"

namespace platform {

Result<std::shared_ptr<const Image>> ScriptedTrackingLibrary::DecodeImage(
    const TrackingBuffer& file) const {
  auto image = codec_.Decode(file.data());
  if (!image) return Result<std::shared_ptr<const Image>>::Failure(image.Error());
  return Result<std::shared_ptr<const Image>>::Success(
      std::make_shared<const Image>(std::move(image).Value()));
}

Result<std::shared_ptr<ImageTarget>> ScriptedTrackingLibrary::CreateImageTarget(
    const ImageTargetParameters& parameters) const {
  // An empty error text means that the parameters were accepted.
  if (std::string error = ImageTargetParametersError(parameters); !error.empty())
    return Result<std::shared_ptr<ImageTarget>>::Failure(error);
  return Result<std::shared_ptr<ImageTarget>>::Success(PlainImageTarget::Create(parameters));
}

Result<std::shared_ptr<ImageTarget>> ScriptedTrackingLibrary::CreateImageTargetFromData(
    const TrackingBuffer& data) const {
  // The whole description is read and checked, keypoints and descriptors included, though only the
  // grey reference, name, scale, uid and meta go into the target.
  auto description = TargetDescription::Read(data.data());
  if (!description) return Result<std::shared_ptr<ImageTarget>>::Failure(description.Error());
  const TargetDescription& d = description.Value();
  return Result<std::shared_ptr<ImageTarget>>::Success(
      PlainImageTarget::Create({.image = ImageFromGrey(d.features.reference),
                                .name = d.name,
                                .scale = d.scale,
                                .uid = d.uid,
                                .meta = d.meta}));
}

std::unique_ptr<ImageTracker> ScriptedTrackingLibrary::CreateImageTracker() const {
  // The second template argument decides what LoadTarget accepts: a target of a class not derived
  // from PlainImageTarget is refused through its callback.
  return std::make_unique<ScriptedTracker<ImageTracker, PlainImageTarget>>(timeline_.targets);
}

Result<std::unique_ptr<ObjectTracker>> ScriptedTrackingLibrary::CreateObjectTracker() const {
  return Result<std::unique_ptr<ObjectTracker>>::Success(
      std::make_unique<ScriptedTracker<ObjectTracker, BufferedObjectTarget>>(timeline_.objects));
}

Result<std::shared_ptr<ObjectTarget>> ScriptedTrackingLibrary::CreateObjectTarget(
    const ObjectTargetParameters& parameters) const {
  return BufferedObjectTarget::Create(parameters);
}

}  // namespace platform
