/*
 * Add computes a target's ORB keypoints and descriptors once and keeps them; Recognise computes
 * the frame's with the same detector and compares them with each stored entry, so its time grows
 * with the number of targets added.
 */
#include "plain_recogniser.h"

#include <opencv2/calib3d.hpp>

namespace tracking_bench {

void PlainRecogniser::Add(const std::string& name, const cv::Mat& grey) {
  Entry entry{.name = name};
  orb_->detectAndCompute(grey, cv::noArray(), entry.keypoints, entry.descriptors);
  entries_.push_back(std::move(entry));
}

std::string PlainRecogniser::Recognise(const cv::Mat& grey) const {
  std::vector<cv::KeyPoint> keypoints;
  cv::Mat descriptors;
  orb_->detectAndCompute(grey, cv::noArray(), keypoints, descriptors);
  if (descriptors.empty()) return {};
  cv::BFMatcher matcher(cv::NORM_HAMMING);
  std::string best;
  // A target needs at least 15 inliers to be named; on a tie the one added first stays.
  int bestInliers = 14;
  for (const Entry& entry : entries_) {
    if (entry.descriptors.empty()) continue;
    std::vector<std::vector<cv::DMatch>> knn;
    // Two neighbours for the ratio test: distances 30 and 50 pass (30 < 37.5), 40 and 50 do not.
    matcher.knnMatch(descriptors, entry.descriptors, knn, 2);
    std::vector<cv::Point2f> from, to;
    for (const auto& pair : knn)
      if (pair.size() == 2 && pair[0].distance < 0.75f * pair[1].distance) {
        from.push_back(entry.keypoints[pair[0].trainIdx].pt);
        to.push_back(keypoints[pair[0].queryIdx].pt);
      }
    if (from.size() < 10) continue;
    std::vector<unsigned char> inliers;
    if (cv::findHomography(from, to, cv::RANSAC, 5.0, inliers).empty()) continue;
    if (const int count = cv::countNonZero(inliers); count > bestInliers) {
      bestInliers = count;
      best = entry.name;
    }
  }
  return best;
}

}  // namespace tracking_bench
