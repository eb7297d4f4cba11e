/*
 * Joins an image target to features that were extracted beforehand, and gives the outline that
 * homographies are applied to.
 */
#include "backends/tracking/feature_image_target.h"

namespace platform {

FeatureImageTarget::FeatureImageTarget(std::string name, std::string uid, std::string meta,
                                       float scale, std::shared_ptr<const Image> image,
                                       TargetFeatures features)
    : ImageTarget(std::move(name), std::move(uid), std::move(meta), scale, {std::move(image)}),
      features_(std::move(features)) {}

std::shared_ptr<FeatureImageTarget> FeatureImageTarget::Create(std::string name, std::string uid,
                                                               std::string meta, float scale,
                                                               std::shared_ptr<const Image> image,
                                                               TargetFeatures features) {
  // The constructor is private, which make_shared could not reach, hence the plain new.
  return std::shared_ptr<FeatureImageTarget>(
      new FeatureImageTarget(std::move(name), std::move(uid), std::move(meta), scale,
                             std::move(image), std::move(features)));
}

// Measured on the features' reference image, not on the target's own picture, whose size may
// differ. A 640 by 480 reference gives (0,0), (640,0), (640,480), (0,480). Callers pair these with
// other corners by position, so the order must stay.
std::vector<cv::Point2f> FeatureImageTarget::ReferenceCorners() const {
  const auto w = static_cast<float>(features_.reference.cols);
  const auto h = static_cast<float>(features_.reference.rows);
  return {{0, 0}, {w, 0}, {w, h}, {0, h}};
}

}  // namespace platform
