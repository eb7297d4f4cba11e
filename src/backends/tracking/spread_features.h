#pragma once

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <vector>

#include "backends/backend_only.h"

namespace platform {

// Detects a frame's ORB features spread over the frame: the frame is cut into a grid and every
// cell gets its share of the budget, the strongest corners of that cell by Harris score, found with
// a low FAST threshold. A weakly textured page among strong clutter so keeps features of its own,
// where the frame's strongest features would all fall on the clutter. What a cell cannot use (it
// has fewer corners than its share) goes to the cells that have more, strongest first.
class SpreadFeatureDetector {
 public:
  // `cellSide`: a cell's side in pixels; `fastThreshold`: the FAST threshold in every cell.
  SpreadFeatureDetector(int budget, int cellSide, int fastThreshold);

  // `mask` (same size, or empty) marks where to look.
  void DetectAndCompute(const cv::Mat& grey, const cv::Mat& mask,
                        std::vector<cv::KeyPoint>& keypoints, cv::Mat& descriptors) const;

 private:
  int budget_;
  int cellSide_;
  cv::Ptr<cv::ORB> cellOrb_;   // detects a cell's candidates
  cv::Ptr<cv::ORB> describe_;  // describes the kept keypoints on the whole frame
};

}  // namespace platform
