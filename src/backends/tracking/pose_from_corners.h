#pragma once

#include <opencv2/core.hpp>
#include <optional>
#include <vector>

#include "backends/backend_only.h"
#include "platform/tracking/camera_intrinsics.h"
#include "platform/tracking/pose.h"

namespace platform {

// The pose of a flat picture `width` units wide and `height` units high whose corners (top left,
// top right, bottom right, bottom left) are seen at these image points; none when no pose fits.
std::optional<Pose> PoseFromCorners(const std::vector<cv::Point2f>& corners, double width,
                                    double height, const CameraIntrinsics& camera);

// Where the picture's corners appear under a pose (the inverse of PoseFromCorners).
std::vector<cv::Point2f> CornersFromPose(const Pose& pose, double width, double height,
                                         const CameraIntrinsics& camera);

}  // namespace platform
