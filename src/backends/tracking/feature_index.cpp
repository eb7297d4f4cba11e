#include "backends/tracking/feature_index.h"

#include <opencv2/flann.hpp>

namespace platform {

FeatureIndex::FeatureIndex(std::vector<std::shared_ptr<const FeatureImageTarget>> targets) : targets_(std::move(targets)) {
  // 12 tables of 20-bit keys with one probe: at a hundred targets this finds about as many true
  // neighbours as brute force does, at a small part of its cost.
  matcher_ = cv::makePtr<cv::FlannBasedMatcher>(cv::makePtr<cv::flann::LshIndexParams>(12, 20, 1),
                                                cv::makePtr<cv::flann::SearchParams>(32));
  std::vector<cv::Mat> sets;
  for (const auto& target : targets_) {
    std::vector<cv::Mat> levels;
    std::vector<cv::Point2f> points;
    for (const FeatureLevel& level : target->features().levels) {
      if (level.descriptors.empty()) continue;
      levels.push_back(level.descriptors);
      for (const cv::KeyPoint& k : level.keypoints) points.push_back(k.pt);
    }
    cv::Mat all;
    if (!levels.empty()) cv::vconcat(levels, all);
    else all = cv::Mat(0, 32, CV_8U);
    sets.push_back(all);
    points_.push_back(std::move(points));
  }
  if (!targets_.empty()) {
    matcher_->add(sets);
    matcher_->train();
  }
}

std::vector<FeatureIndex::Match> FeatureIndex::MatchFrame(const std::vector<cv::KeyPoint>& keypoints,
                                                          const cv::Mat& descriptors, float ratio, int maxHamming) const {
  std::vector<Match> out;
  if (targets_.empty() || descriptors.empty()) return out;
  std::vector<std::vector<cv::DMatch>> knn;
  matcher_->knnMatch(descriptors, knn, 2);
  for (const auto& pair : knn) {
    if (pair.empty()) continue;
    const cv::DMatch& best = pair[0];
    if (best.distance > maxHamming) continue;
    // A second neighbour in the same target at a similar distance is the same feature seen at
    // another level, not an ambiguity.
    if (pair.size() > 1 && pair[1].imgIdx != best.imgIdx && best.distance > ratio * pair[1].distance) continue;
    out.push_back({best.imgIdx, points_[best.imgIdx][best.trainIdx], keypoints[best.queryIdx].pt});
  }
  return out;
}

}  // namespace platform
