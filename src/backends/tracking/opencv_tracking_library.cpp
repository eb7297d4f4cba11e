/*
 * Builds image and object targets from pictures, models or descriptions made earlier, and creates
 * the trackers that use them. Making a target from raw input computes its features and refuses
 * input with too little detail to recognise, while a stored description brings its features along
 * and skips that work. Failures come back as a Result carrying a message, and errors from
 * decoding, parsing or reading are passed on as they are.
 */
#include "backends/tracking/opencv_tracking_library.h"

#include "backends/model/textured_model.h"
#include "backends/tracking/feature_image_target.h"
#include "backends/tracking/feature_object_target.h"
#include "backends/tracking/image_conversion.h"
#include "backends/tracking/image_target_checks.h"
#include "backends/tracking/opencv_image_tracker.h"
#include "backends/tracking/opencv_object_tracker.h"

namespace platform {

// Computes the features from the picture on every call. It dereferences parameters.image, so the
// picture must be set.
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
  // Checked before Describe, which needs a usable picture and does the costly work. An empty
  // string means no error.
  if (std::string error = ImageTargetParametersError(parameters); !error.empty())
    return Result<std::shared_ptr<ImageTarget>>::Failure(error);
  TargetDescription d = Describe(parameters);
  // Without keypoints the recogniser would have nothing to match, so such a picture is refused
  // here instead of becoming a target that is never found.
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
  // The description holds no colour picture, so the target's image is made from the grey
  // reference. This has to come before d.features is moved away below.
  auto image = ImageFromGrey(d.features.reference);
  return Result<std::shared_ptr<ImageTarget>>::Success(
      FeatureImageTarget::Create(std::move(d.name), std::move(d.uid), std::move(d.meta), d.scale,
                                 std::move(image), std::move(d.features)));
}

std::unique_ptr<ImageTracker> OpenCvTrackingLibrary::CreateImageTracker() const {
  // The tracker takes its settings by value, so it works on its own copy.
  return std::make_unique<OpenCvImageTracker>(trackerSettings_);
}

Result<std::unique_ptr<ObjectTracker>> OpenCvTrackingLibrary::CreateObjectTracker() const {
  return Result<std::unique_ptr<ObjectTracker>>::Success(
      std::make_unique<OpenCvObjectTracker>(objectTrackerSettings_));
}

namespace {

// The files beside a model are among the buffers under the model's folder: "a.mtl" beside
// "file:///m/a.obj" is "file:///m/a.mtl".
ModelFileReader BesideIn(const TrackingBufferDictionary& buffers, const std::string& objPath) {
  // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the folder is empty and
  // "a.mtl" is looked up as it stands.
  const std::string folder = objPath.substr(0, objPath.find_last_of('/') + 1);
  // The reader holds the dictionary by reference, so it must not outlive it; the folder is copied.
  return [&buffers, folder](std::string_view name) {
    const auto it = buffers.find(folder + std::string(name));
    if (it == buffers.end() || !it->second)
      return Result<std::vector<std::uint8_t>>::Failure("not among the object's files");
    return Result<std::vector<std::uint8_t>>::Success(
        std::vector<std::uint8_t>(it->second->data().begin(), it->second->data().end()));
  };
}

}  // namespace

Result<ObjectDescription> OpenCvTrackingLibrary::DescribeObject(
    const ObjectTargetParameters& parameters) const {
  using R = Result<ObjectDescription>;
  const auto model = parameters.buffers.find(parameters.objPath);
  // A path that isn't in the dictionary, a null buffer and an empty one all give the same failure.
  if (model == parameters.buffers.end() || !model->second || model->second->size() == 0)
    return R::Failure("no model file '" + parameters.objPath + "' among the object's files");
  auto textured = TexturedModel::FromObj(model->second->data(),
                                         BesideIn(parameters.buffers, parameters.objPath));
  if (!textured) return R::Failure(textured.Error());
  // Parsing is done here and the rest in the overload, which can also be called with a model
  // already built.
  return DescribeObject(textured.Value(), parameters);
}

Result<ObjectDescription> OpenCvTrackingLibrary::DescribeObject(
    const TexturedModel& model, const ObjectTargetParameters& parameters) const {
  using R = Result<ObjectDescription>;
  // Written as a negated comparison so that NaN is refused along with 0 and negative values. It
  // stands before Compute, the slow step.
  if (!(parameters.scale > 0)) return R::Failure("the object's scale must be positive");
  ObjectDescription d{.name = parameters.name,
                      .uid = parameters.uid,
                      .meta = parameters.meta,
                      .scale = parameters.scale,
                      .features = ObjectFeatures::Compute(model, objectFeatureSettings_)};
  // Both sets are needed: keypoints to recognise the object and tracking points to follow it from
  // frame to frame.
  if (d.features.KeypointCount() == 0 || d.features.trackingPoints.empty())
    return R::Failure("the model of '" + parameters.name +
                      "' has no texture detail to recognise it by");
  return R::Success(std::move(d));
}

// The model's buffer is either the model itself (its features are computed now, which takes a
// while) or an object target description made ahead of time.
Result<std::shared_ptr<ObjectTarget>> OpenCvTrackingLibrary::CreateObjectTarget(
    const ObjectTargetParameters& parameters) const {
  using R = Result<std::shared_ptr<ObjectTarget>>;
  const auto model = parameters.buffers.find(parameters.objPath);
  // A missing or null buffer falls through to DescribeObject, which reports it by path.
  if (model != parameters.buffers.end() && model->second &&
      ObjectDescription::LooksLikeOne(model->second->data())) {
    auto read = ObjectDescription::Read(model->second->data());
    if (!read) return R::Failure(read.Error());
    ObjectDescription& d = read.Value();
    // A name in the parameters wins over the stored one; an empty name keeps the stored one. The
    // uid, meta and scale come from the description, so those in the parameters have no effect on
    // this path.
    return R::Success(FeatureObjectTarget::Create(
        parameters.name.empty() ? std::move(d.name) : parameters.name, std::move(d.uid),
        std::move(d.meta), d.scale, std::move(d.features)));
  }
  auto described = DescribeObject(parameters);
  if (!described) return R::Failure(described.Error());
  ObjectDescription& d = described.Value();
  // The name, uid, meta and scale were copied from the parameters by DescribeObject, so moving
  // them out of d leaves the caller's parameters as they were.
  return R::Success(FeatureObjectTarget::Create(std::move(d.name), std::move(d.uid),
                                                std::move(d.meta), d.scale, std::move(d.features)));
}

}  // namespace platform
