/*
 * Reads, checks, scales and writes camera calibrations. Reading turns each failure, OpenCV's
 * exceptions included, into an error that names the file, and checks the values before handing
 * them out, so scaling can divide by the calibrated width. Writing uses the same keys as reading,
 * so a written file can be read back.
 */
#include "backends/camera/camera_calibration.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/core/persistence.hpp>

namespace platform {
namespace {

using Read = Result<CameraCalibration>;

// The lengths OpenCV accepts for distortion coefficients, plus 0 for a lens without any.
bool ValidDistortionCount(int count) {
  return count == 0 || count == 4 || count == 5 || count == 8 || count == 12 || count == 14;
}

}  // namespace

bool CameraCalibration::Distorts() const {
  return std::any_of(distortion.begin(), distortion.end(), [](double k) { return k != 0; });
}

Result<CameraIntrinsics> CameraCalibration::For(int width, int height) const {
  if (width == camera.width && height == camera.height)
    return Result<CameraIntrinsics>::Success(camera);
  // The scale comes from the width alone, and the height may then be off by one pixel to allow for
  // rounding. A 1280x720 calibration used at 854x480 scales by about 0.667, which predicts a
  // height of 480.4 and passes; at 640x480 it predicts 360 and fails.
  const double scale = static_cast<double>(width) / camera.width;
  if (std::abs(height - camera.height * scale) > 1.0)
    return Result<CameraIntrinsics>::Failure(
        fmt::format("the calibration is for pictures of {}x{}, the camera's are {}x{}",
                    camera.width, camera.height, width, height));
  // Focal lengths and principal point are in pixels, so they scale with the picture: an fx of 1000
  // at 1280 wide is 500 at 640 wide.
  return Result<CameraIntrinsics>::Success({.width = width,
                                            .height = height,
                                            .fx = camera.fx * scale,
                                            .fy = camera.fy * scale,
                                            .cx = camera.cx * scale,
                                            .cy = camera.cy * scale});
}

Read ReadCameraCalibration(const std::filesystem::path& file) {
  const auto fail = [&](const std::string& why) {
    return Read::Failure("camera calibration " + file.string() + ": " + why);
  };
  if (!std::filesystem::is_regular_file(file)) return fail("no such file");
  cv::FileStorage storage;
  try {
    // A file that will not open can show up as a false return or as an exception, depending on
    // what is wrong with it, so both are handled.
    if (!storage.open(file.string(), cv::FileStorage::READ)) return fail("cannot be read");
  } catch (const cv::Exception&) {
    return fail("is not in OpenCV's FileStorage format (YAML, XML or JSON)");
  }
  CameraCalibration calibration;
  cv::Mat matrix, distortion;
  try {
    // Looking for the keys before converting them lets a missing one be reported as missing and
    // not as a bad value.
    if (storage["image_width"].empty() || storage["image_height"].empty())
      return fail("image_width and image_height are missing");
    if (storage["camera_matrix"].empty()) return fail("camera_matrix is missing");
    calibration.camera.width = static_cast<int>(storage["image_width"]);
    calibration.camera.height = static_cast<int>(storage["image_height"]);
    storage["camera_matrix"] >> matrix;
    // This key is not required: without it the matrix stays empty, which counts below as a lens
    // without distortion.
    storage["distortion_coefficients"] >> distortion;
    if (!storage["avg_reprojection_error"].empty())
      calibration.reprojectionError = static_cast<double>(storage["avg_reprojection_error"]);
  } catch (const cv::Exception&) {
    return fail("a value is not of its kind (numbers, and matrices as opencv-matrix)");
  }
  if (calibration.camera.width <= 0 || calibration.camera.height <= 0)
    return fail("image_width and image_height must be positive");
  if (matrix.rows != 3 || matrix.cols != 3) return fail("camera_matrix is not a 3x3 matrix");
  // The file may hold another element type, while at<double> reads the memory as doubles, so the
  // matrix is converted before any element is read.
  matrix.convertTo(matrix, CV_64F);
  calibration.camera.fx = matrix.at<double>(0, 0);
  calibration.camera.fy = matrix.at<double>(1, 1);
  calibration.camera.cx = matrix.at<double>(0, 2);
  calibration.camera.cy = matrix.at<double>(1, 2);
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too. The principal point check below works the same way.
  if (!(calibration.camera.fx > 0) || !(calibration.camera.fy > 0))
    return fail("camera_matrix has no positive focal lengths");
  if (!(calibration.camera.cx > 0 && calibration.camera.cx < calibration.camera.width &&
        calibration.camera.cy > 0 && calibration.camera.cy < calibration.camera.height))
    return fail("the principal point lies outside the picture");
  if (!distortion.empty()) {
    // The double iterators on the next line need this conversion for the same reason as the camera
    // matrix.
    distortion.convertTo(distortion, CV_64F);
    calibration.distortion.assign(distortion.begin<double>(), distortion.end<double>());
  }
  if (!ValidDistortionCount(static_cast<int>(calibration.distortion.size())))
    return fail(fmt::format("distortion_coefficients has {} values (4, 5, 8, 12 or 14)",
                            calibration.distortion.size()));
  // One NaN or infinite coefficient would spoil the undistortion of whole pictures, so it is
  // refused here.
  if (std::any_of(calibration.distortion.begin(), calibration.distortion.end(),
                  [](double k) { return !std::isfinite(k); }))
    return fail("distortion_coefficients are not all numbers");
  return Read::Success(std::move(calibration));
}

std::string WriteCameraCalibration(const std::filesystem::path& file,
                                   const CameraCalibration& calibration) {
  try {
    cv::FileStorage storage(file.string(), cv::FileStorage::WRITE);
    if (!storage.isOpened()) return "cannot write " + file.string();
    const CameraIntrinsics& c = calibration.camera;
    storage << "image_width" << c.width << "image_height" << c.height;
    storage << "camera_matrix" << (cv::Mat_<double>(3, 3) << c.fx, 0, c.cx, 0, c.fy, c.cy, 0, 0, 1);
    // The vector becomes a one-column matrix, and the reshape lays it out as a single row.
    storage << "distortion_coefficients" << cv::Mat(calibration.distortion, true).reshape(1, 1);
    storage << "avg_reprojection_error" << calibration.reprojectionError;
    // Finishes and closes the file while an exception can still become the returned message.
    storage.release();
  } catch (const cv::Exception& error) {
    return "cannot write " + file.string() + ": " + error.what();
  }
  return {};
}

}  // namespace platform
