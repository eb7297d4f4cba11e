#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/target_features.h"
#include "platform/tracking/target.h"

namespace platform {

// An image target with the features the OpenCV image tracker recognises and follows it by.
class FeatureImageTarget : public ImageTarget {
 public:
  static std::shared_ptr<FeatureImageTarget> Create(std::string name, std::string uid,
                                                    std::string meta, float scale,
                                                    std::shared_ptr<const Image> image,
                                                    TargetFeatures features);

  const TargetFeatures& features() const { return features_; }
  // Corners of the reference image worth following from frame to frame, strongest first.
  const std::vector<cv::Point2f>& trackingPoints() const { return features_.trackingPoints; }
  // The reference image's outline: top left, top right, bottom right, bottom left.
  std::vector<cv::Point2f> ReferenceCorners() const;

 private:
  FeatureImageTarget(std::string name, std::string uid, std::string meta, float scale,
                     std::shared_ptr<const Image> image, TargetFeatures features);
  TargetFeatures features_;
};

}  // namespace platform
