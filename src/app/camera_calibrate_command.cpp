/*
 * Calibrates a camera from views of a printed chessboard and writes the result to a file. The
 * views come either from picture files or from a camera source, and both ways fill the same Views
 * value with corner lists and the one picture size they belong to. The command passes these to the
 * calibration, saves what it returns and prints a summary. Progress and left-out pictures are told
 * on standard error, so standard output holds just the summary.
 */
#include "app/camera_calibrate_command.h"

#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <thread>

#include "app/exit_status.h"
#include "backends/camera/camera_sources.h"
#include "backends/camera/chessboard_calibration.h"

namespace app {
namespace {

int Fail(const std::string& message) {
  std::cerr << "orvanta camera calibrate: " << message << "\n";
  return exit_status::kFailed;
}

// One entry of corners stands for one view in which the board was found. A non-empty error means
// the gathering was broken off and the rest is not to be used; finding no board at all leaves the
// error empty.
struct Views {
  std::vector<std::vector<cv::Point2f>> corners;
  cv::Size size;
  std::string error;
};

// The board's corners in each picture file of one size; those without the board are named.
Views FromPictures(const std::vector<std::filesystem::path>& files,
                   const platform::Chessboard& board) {
  Views views;
  for (const auto& file : files) {
    const cv::Mat picture = cv::imread(file.string(), cv::IMREAD_GRAYSCALE);
    if (picture.empty()) {
      views.error = file.string() + " cannot be read as a picture";
      return views;
    }
    // An area of 0 means that no picture has set the size yet. The first readable picture sets it,
    // even if no board is then found in it, and later pictures are held to it.
    if (views.size.area() == 0) views.size = picture.size();
    if (picture.size() != views.size) {
      views.error =
          fmt::format("{} is {}x{}, the first view {}x{}: all views need one size", file.string(),
                      picture.cols, picture.rows, views.size.width, views.size.height);
      return views;
    }
    std::vector<cv::Point2f> corners = platform::FindChessboard(picture, board);
    if (corners.empty())
      std::cerr << "No whole chessboard in " << file.string() << "; left out\n";
    else
      views.corners.push_back(std::move(corners));
  }
  return views;
}

// Mean distance between two sightings' corners, in pixels.
double Moved(const std::vector<cv::Point2f>& a, const std::vector<cv::Point2f>& b) {
  // Corners are paired by index, so both lists must come from the same board, and the first must
  // not be empty because its length is the divisor. If each corner shifts by (12, 16), the mean is
  // 20.
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += cv::norm(a[i] - b[i]);
  return sum / static_cast<double>(a.size());
}

// Up to `wanted` sightings of the board from a camera source, each moved well away from the one
// before, so that the views differ; a live camera is watched for up to two minutes.
Views FromCamera(const std::string& source, const platform::Chessboard& board, int wanted) {
  Views views;
  auto opened = platform::OpenCameraSource(source, {.pacing = platform::CameraPacing::Stepped});
  if (!opened) {
    views.error = opened.Error();
    return views;
  }
  // Opening can succeed and still hold no camera, which is a different case from the failure
  // above; the dereference below needs this test.
  if (!opened.Value()) {
    views.error = "--camera none gives no pictures";
    return views;
  }
  platform::CameraDevice& camera = *opened.Value();
  const auto started = std::chrono::steady_clock::now();
  constexpr double kDistinctPixels = 20;
  std::cerr << "Looking for a " << board.columns << "x" << board.rows
            << " chessboard; move it around the picture and tilt it\n";
  while (camera.IsOpen() && static_cast<int>(views.corners.size()) < wanted &&
         std::chrono::steady_clock::now() - started < std::chrono::minutes(2)) {
    const auto frame = camera.TakeFrame(0);
    if (!frame) {
      // A webcam without a frame is taken to be not ready yet, so the loop waits a little and
      // tries again. The continue goes back through the loop's condition, so the two-minute limit
      // still holds.
      if (source.starts_with("webcam")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        continue;
      }
      break;  // a recorded source has ended
    }
    // The Mat only wraps the frame's pixels and copies nothing, so it must not outlive the frame
    // of this round. The const_cast is there because this constructor takes a non-const pointer.
    const cv::Mat rgb(frame->height, frame->width, CV_8UC3,
                      const_cast<std::uint8_t*>(frame->rgb.data()));
    std::vector<cv::Point2f> corners = platform::FindChessboard(rgb, board);
    if (corners.empty()) continue;
    // The comparison is with the last accepted view, not the last frame, so slow movement adds up
    // until it reaches 20 pixels. A board that returns to an earlier place is accepted again.
    if (!views.corners.empty() && Moved(corners, views.corners.back()) < kDistinctPixels) continue;
    views.size = rgb.size();
    views.corners.push_back(std::move(corners));
    std::cerr << fmt::format("View {} of {}\n", views.corners.size(), wanted);
  }
  camera.Close();
  return views;
}

}  // namespace

int CameraCalibrateCommand(const CameraCalibrateOptions& options) {
  const platform::Chessboard board{options.boardColumns, options.boardRows,
                                   options.squareMillimetres};
  // Pictures win when both are given; the camera is used only when the list of pictures is empty.
  const Views views = options.pictures.empty() ? FromCamera(options.camera, board, options.views)
                                               : FromPictures(options.pictures, board);
  if (!views.error.empty()) return Fail(views.error);
  auto calibrated = platform::CalibrateFromChessboards(views.corners, views.size, board);
  if (!calibrated) return Fail(calibrated.Error());
  const platform::CameraCalibration& calibration = calibrated.Value();
  // The writer reports success as an empty string, so any text here is the reason of a failure.
  if (std::string error = platform::WriteCameraCalibration(options.output, calibration);
      !error.empty())
    return Fail(error);
  const platform::CameraIntrinsics& c = calibration.camera;
  std::cout << fmt::format(
      "Calibrated from {} views of {}x{}: focal length {:.1f} x {:.1f} px, principal point "
      "({:.1f}, {:.1f}), vertical field of view {:.1f} degrees, reprojection error {:.2f} px; "
      "written to {}\n",
      views.corners.size(), c.width, c.height, c.fx, c.fy, c.cx, c.cy, c.VerticalFieldOfView(),
      calibration.reprojectionError, options.output.string());
  return exit_status::kOk;
}

}  // namespace app
