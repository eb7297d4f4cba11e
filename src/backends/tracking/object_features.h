#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "backends/backend_only.h"
#include "backends/model/textured_model.h"

namespace platform {

// How an object's model is turned into features: it is drawn from `viewDirections` directions
// spread over the sphere, at each of `viewDistances` (in model extents, the diagonal of its
// bounding box), on a camera of `viewSize` and `verticalFov`.
struct ObjectFeatureSettings {
  int viewDirections = 40;
  std::vector<float> viewDistances{1.2f, 2.4f};
  cv::Size viewSize{640, 480};
  double verticalFov = 60;
  int featuresPerView = 200;
  // Points on the surface where the texture has corners, for following the object.
  int trackingPoints = 400;
};

// What the object tracker knows of an object, in the model's frame and units.
struct ObjectFeatures {
  float extent = 0;  // diagonal of the model's bounding box
  // One per descriptor: the point on the model it was seen at, and the surface's outward normal.
  std::vector<cv::Point3f> points;
  std::vector<cv::Point3f> normals;
  cv::Mat descriptors;  // CV_8U, one 32-byte ORB descriptor a row
  std::vector<cv::Point3f> trackingPoints;
  std::vector<cv::Point3f> trackingNormals;

  int KeypointCount() const { return descriptors.rows; }
  static ObjectFeatures Compute(const TexturedModel& model,
                                const ObjectFeatureSettings& settings = {});
};

}  // namespace platform
