#include "backends/tracking/pose_from_corners.h"

#include <opencv2/calib3d.hpp>

namespace platform {
namespace {

// OpenCV's camera looks along +z with y down; the engine's has y up. The picture's own frame
// flips the same way (y down its rows against y up its top edge), so both sides get the flip.
const cv::Matx33d kFlipY(1, 0, 0, 0, -1, 0, 0, 0, 1);

cv::Matx33d CameraMatrix(const CameraIntrinsics& c) {
  return {c.fx, 0, c.cx, 0, c.fy, c.cy, 0, 0, 1};
}

std::vector<cv::Point3f> PictureCorners(double width, double height) {
  const auto w = static_cast<float>(width / 2), h = static_cast<float>(height / 2);
  return {
      {-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};  // OpenCV's frame: y runs down the picture
}

}  // namespace

std::optional<Pose> PoseFromCorners(const std::vector<cv::Point2f>& corners, double width,
                                    double height, const CameraIntrinsics& camera) {
  if (corners.size() != 4 || camera.fx <= 0 || camera.fy <= 0) return std::nullopt;
  cv::Vec3d rvec, tvec;
  if (!cv::solvePnP(PictureCorners(width, height), corners, cv::Mat(CameraMatrix(camera)),
                    cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_IPPE))
    return std::nullopt;
  cv::Matx33d r;
  cv::Rodrigues(rvec, r);
  const cv::Matx33d rotation = kFlipY * r * kFlipY;
  const cv::Vec3d translation = kFlipY * tvec;
  if (!(translation[2] > 0)) return std::nullopt;
  Pose pose;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column)
      pose(row, column) = static_cast<float>(rotation(row, column));
    pose(row, 3) = static_cast<float>(translation[row]);
  }
  return pose;
}

std::vector<cv::Point2f> CornersFromPose(const Pose& pose, double width, double height,
                                         const CameraIntrinsics& camera) {
  std::vector<cv::Point2f> out;
  for (const cv::Point3f& corner : PictureCorners(width, height)) {
    // The corner in the engine's picture frame (y up), then in the engine's camera frame.
    const cv::Vec3d p(corner.x, -corner.y, 0);
    cv::Vec3d c;
    for (int row = 0; row < 3; ++row)
      c[row] = pose(row, 0) * p[0] + pose(row, 1) * p[1] + pose(row, 2) * p[2] + pose(row, 3);
    out.emplace_back(static_cast<float>(camera.fx * c[0] / c[2] + camera.cx),
                     static_cast<float>(camera.cy - camera.fy * c[1] / c[2]));
  }
  return out;
}

}  // namespace platform
