#pragma once

#include <memory>
#include <opencv2/features2d.hpp>
#include <string>
#include <vector>

#include "platform/tracking/target.h"

namespace tracking_bench {

// Recognition done the plain way, as the reference the shared feature index is measured
// against: ORB with its defaults, brute-force matching against every target in turn with a
// ratio test, and a RANSAC homography for each target with enough matches; the target with most
// inliers wins.
class PlainRecogniser {
 public:
  struct Entry {
    std::string name;
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
  };

  void Add(const std::string& name, const cv::Mat& grey);
  // The name of the target recognised in the frame, or empty.
  std::string Recognise(const cv::Mat& grey) const;

 private:
  cv::Ptr<cv::ORB> orb_ = cv::ORB::create();
  std::vector<Entry> entries_;
};

}  // namespace tracking_bench
