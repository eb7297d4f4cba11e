/*
 * Draws one flat chessboard and projects it through a pinhole camera from a fixed list of poses.
 * Each pose becomes a homography from printed pixels to picture pixels, which warps the board onto
 * a grey background. Nothing is random, so the same camera and board give the same views on every
 * run.
 */
#include "support/chessboard_views.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace testing_support {

std::vector<cv::Mat> RenderChessboardViews(const platform::CameraIntrinsics& camera,
                                           const platform::Chessboard& board) {
  // The printed board: squares of kSquare pixels, one square of white paper around it.
  constexpr int kSquare = 40;
  // `columns` and `rows` count inner corners, so there is one more square each way: 9 by 6 corners
  // need 10 by 7 squares.
  const int squaresAcross = board.columns + 1, squaresDown = board.rows + 1;
  cv::Mat printed((squaresDown + 2) * kSquare, (squaresAcross + 2) * kSquare, CV_8UC1,
                  cv::Scalar(235));
  for (int row = 0; row < squaresDown; ++row)
    for (int column = 0; column < squaresAcross; ++column)
      if ((row + column) % 2 == 0)
        cv::rectangle(printed,
                      cv::Rect((column + 1) * kSquare, (row + 1) * kSquare, kSquare, kSquare),
                      cv::Scalar(20), cv::FILLED);
  // Printed pixels to millimetres on the board, the first inner corner at the origin.
  const double mm = board.squareMillimetres / kSquare;
  // The first inner corner lies two squares in, one of paper and one of the board. With 25 mm
  // squares a pixel is 0.625 mm, so pixel 80 maps to 0 and pixel 120 to 25 mm.
  const cv::Matx33d toBoard(mm, 0, -2 * kSquare * mm, 0, mm, -2 * kSquare * mm, 0, 0, 1);
  const cv::Matx33d intrinsics(camera.fx, 0, camera.cx, 0, camera.fy, camera.cy, 0, 0, 1);
  const double width = board.columns * board.squareMillimetres;
  const double height = board.rows * board.squareMillimetres;
  struct View {
    // Angles are in degrees; the distance and both offsets are multiples of the board's width.
    double tiltX, tiltY, turn, distance, offsetX, offsetY;
  };
  const View views[] = {
      {0, 0, 0, 3.0, 0, 0},         {30, 0, 5, 3.2, 0, 0},          {-30, 0, -5, 3.2, 0, 0},
      {0, 30, 10, 3.0, 0, 0},       {0, -30, -10, 3.0, 0, 0},       {20, 25, 0, 2.6, -0.4, -0.3},
      {-25, 20, 15, 2.6, 0.4, 0.3}, {20, -25, -15, 2.8, 0.4, -0.3}, {-20, -20, 30, 2.8, -0.4, 0.3},
      {35, 10, 0, 3.6, 0.2, 0.2},   {10, 35, 20, 3.6, -0.2, 0.2},   {-10, -35, -20, 3.4, 0, -0.2},
  };
  std::vector<cv::Mat> pictures;
  for (const View& view : views) {
    // Rotated about the board's centre, then placed `distance` board widths ahead.
    const double degrees = CV_PI / 180;
    cv::Mat rx, ry, rz;
    cv::Rodrigues(cv::Vec3d(view.tiltX * degrees, 0, 0), rx);
    cv::Rodrigues(cv::Vec3d(0, view.tiltY * degrees, 0), ry);
    cv::Rodrigues(cv::Vec3d(0, 0, view.turn * degrees), rz);
    const cv::Matx33d rotation = cv::Matx33d(cv::Mat(rz * ry * rx));
    const cv::Vec3d centre(width / 2, height / 2, 0);
    // Chosen so that rotation * centre + position gives exactly the offset and distance asked for;
    // the tilt then does not shift the point it turns about.
    const cv::Vec3d position =
        cv::Vec3d(view.offsetX * width, view.offsetY * width, view.distance * width) -
        rotation * centre;
    // A plane's homography: K [r1 r2 t].
    const cv::Matx33d placement(rotation(0, 0), rotation(0, 1), position[0], rotation(1, 0),
                                rotation(1, 1), position[1], rotation(2, 0), rotation(2, 1),
                                position[2]);
    // Read from right to left: printed pixels to millimetres, to camera space, to picture pixels.
    // The rotation's third column is left out because the board has z = 0.
    const cv::Matx33d homography = intrinsics * placement * toBoard;
    // Must be a new Mat for each view: copies share their pixels, so a reused one would overwrite
    // the pictures already stored.
    cv::Mat picture;
    cv::warpPerspective(printed, picture, cv::Mat(homography), {camera.width, camera.height},
                        cv::INTER_AREA, cv::BORDER_CONSTANT, cv::Scalar(120));
    cv::GaussianBlur(picture, picture, {0, 0}, 0.7);
    pictures.push_back(picture);
  }
  return pictures;
}

}  // namespace testing_support
