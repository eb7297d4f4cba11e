#pragma once

#include <opencv2/core.hpp>

#include "backends/backend_only.h"
#include "backends/model/textured_model.h"
#include "platform/tracking/camera_intrinsics.h"
#include "platform/tracking/pose.h"

namespace platform {

// One view of a model: its colour, its depth along the camera's axis (0 where the model is not),
// which pixels it covers and by which triangle.
struct ModelView {
  cv::Mat rgb;    // 8-bit RGB
  cv::Mat depth;  // CV_32F
  cv::Mat mask;   // CV_8U, 255 on the model
  cv::Mat face;   // CV_32S, the index of the triangle seen, -1 where none
};

// How a view is lit: a directional light (in camera coordinates, the direction the light
// travels) over an ambient part.
struct ModelLighting {
  cv::Vec3f direction{0.3f, -0.5f, 1.0f};
  float ambient = 0.55f;
  float diffuse = 0.5f;
};

// Draws a textured model in software with a depth buffer, in the tracking library's pose
// convention: `pose` takes the model's frame (times `scale`) into the camera's (at the origin,
// looking along +z, y up). Pictures are sampled bilinearly and perspective-correctly; triangles
// that reach behind the near plane are left out.
ModelView RasteriseModel(const TexturedModel& model, float scale, const Pose& pose,
                         const CameraIntrinsics& camera, cv::Size size,
                         const ModelLighting& lighting = {});

}  // namespace platform
