/*
 * Picks ORB keypoints cell by cell so that they cover the whole frame, then describes them
 * together. Each cell yields its own corners sorted by response; a first pass takes the share from
 * every cell, and a second spends what is left of the budget on the strongest remaining corners of
 * the frame. One ORB only detects, with its limit set anew for each cell, and the other only
 * computes descriptors.
 */
#include "backends/tracking/spread_features.h"

#include <algorithm>

#include "backends/tracking/target_features.h"

namespace platform {
namespace {

// ORB ignores corners this close to the edge of the image it is given (its descriptor's patch
// would leave it), so each cell is detected on a window this much larger on every side.
constexpr int kMargin = 31;

bool Stronger(const cv::KeyPoint& a, const cv::KeyPoint& b) { return a.response > b.response; }

}  // namespace

SpreadFeatureDetector::SpreadFeatureDetector(int budget, int cellSide, int fastThreshold)
    : budget_(budget),
      cellSide_(cellSide),
      cellOrb_(MakeOrb(std::max(8, budget / 4), fastThreshold)),
      describe_(MakeOrb(budget, fastThreshold)) {}

void SpreadFeatureDetector::DetectAndCompute(const cv::Mat& grey, const cv::Mat& mask,
                                             std::vector<cv::KeyPoint>& keypoints,
                                             cv::Mat& descriptors) const {
  // Rounded to the nearest whole number of cells: 640 pixels at a side of 100 give 6 columns, each
  // 106 or 107 wide.
  const int columns = std::max(1, (grey.cols + cellSide_ / 2) / cellSide_);
  const int rows = std::max(1, (grey.rows + cellSide_ / 2) / cellSide_);
  const int share = std::max(1, budget_ / (columns * rows));
  std::vector<std::vector<cv::KeyPoint>> cells;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const cv::Rect cell(grey.cols * column / columns, grey.rows * row / rows,
                          grey.cols * (column + 1) / columns - grey.cols * column / columns,
                          grey.rows * (row + 1) / rows - grey.rows * row / rows);
      const cv::Rect window =
          (cell + cv::Size(2 * kMargin, 2 * kMargin) - cv::Point(kMargin, kMargin)) &
          cv::Rect(0, 0, grey.cols, grey.rows);
      if (!mask.empty() && cv::countNonZero(mask(cell)) == 0) continue;
      std::vector<cv::KeyPoint> found;
      // More than the share is asked for, since corners in the margin are dropped below and spare
      // ones compete for the leftover budget.
      cellOrb_->setMaxFeatures(std::max(8, 3 * share));
      cellOrb_->detect(grey(window), found, mask.empty() ? cv::noArray() : mask(window));
      std::vector<cv::KeyPoint> inside;
      for (cv::KeyPoint& k : found) {
        // Back to frame pixels before the cell test, which drops corners that a neighbour's
        // overlapping window can find too.
        k.pt += cv::Point2f(static_cast<float>(window.x), static_cast<float>(window.y));
        if (cell.contains(cv::Point(k.pt))) inside.push_back(k);
      }
      std::sort(inside.begin(), inside.end(), Stronger);
      cells.push_back(std::move(inside));
    }
  // Every cell's share first; what is left of the budget to the strongest of the rest.
  keypoints.clear();
  std::vector<cv::KeyPoint> rest;
  for (auto& cell : cells) {
    const auto take = std::min<std::size_t>(cell.size(), static_cast<std::size_t>(share));
    keypoints.insert(keypoints.end(), cell.begin(), cell.begin() + take);
    rest.insert(rest.end(), cell.begin() + take, cell.end());
  }
  // With more cells than budget the share is still 1, so the first pass can exceed the budget; the
  // subtraction then stops at 0.
  const auto left = static_cast<std::size_t>(std::max(0, budget_ - int(keypoints.size())));
  if (rest.size() > left) {
    std::nth_element(rest.begin(), rest.begin() + left, rest.end(), Stronger);
    rest.resize(left);
  }
  keypoints.insert(keypoints.end(), rest.begin(), rest.end());
  // May remove keypoints too near the frame's edge, so that descriptor rows and keypoints stay
  // paired.
  describe_->compute(grey, keypoints, descriptors);
}

}  // namespace platform
