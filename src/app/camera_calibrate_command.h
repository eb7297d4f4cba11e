#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct CameraCalibrateOptions {
  std::vector<std::filesystem::path> pictures;  // views of the board, or
  std::string camera;                           // a camera source to take them from
  int boardColumns = 9;                         // inner corners across
  int boardRows = 6;                            // and down
  double squareMillimetres = 25;
  std::filesystem::path output;
  int views = 20;  // taken from a camera source
};

// `orvanta camera calibrate`: finds a chessboard in each view, fits the camera's model and lens
// distortion to them and writes the calibration file `--camera-calibration` reads.
int CameraCalibrateCommand(const CameraCalibrateOptions& options);

}  // namespace app
