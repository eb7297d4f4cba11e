#include "backends/tracking/feature_index.h"

#include <opencv2/flann.hpp>

namespace platform {

FeatureIndex::FeatureIndex(std::vector<std::shared_ptr<const FeatureImageTarget>> targets)
    : targets_(std::move(targets)) {
  std::vector<cv::Mat> sets;
  for (std::size_t t = 0; t < targets_.size(); ++t)
    for (const FeatureLevel& level : targets_[t]->features().levels) {
      if (level.descriptors.empty()) continue;
      sets.push_back(level.descriptors);
      rowKeypoint_.insert(rowKeypoint_.end(), level.keypoints.begin(), level.keypoints.end());
      rowTarget_.insert(rowTarget_.end(), level.keypoints.size(), static_cast<int>(t));
    }
  if (sets.empty()) return;
  cv::vconcat(sets, descriptors_);
  // Eight tables of 18-bit keys without multi-probing: at a hundred targets this finds about half
  // of the true neighbours brute force finds (plenty to vote with) at a few percent of its cost;
  // probing neighbouring buckets finds nearly all but costs ten times as much.
  index_ = std::make_unique<cv::flann::Index>(descriptors_, cv::flann::LshIndexParams(8, 18, 0),
                                              cvflann::FLANN_DIST_HAMMING);
}

std::vector<FeatureIndex::Match> FeatureIndex::MatchFrame(
    const std::vector<cv::KeyPoint>& keypoints, const cv::Mat& descriptors, float ratio,
    int maxHamming) const {
  std::vector<Match> out;
  if (!index_ || descriptors.empty()) return out;
  cv::Mat rows, distances;
  index_->knnSearch(descriptors, rows, distances, 2, cv::flann::SearchParams());
  for (int q = 0; q < rows.rows; ++q) {
    const int best = rows.at<int>(q, 0);
    if (best < 0 || best >= static_cast<int>(rowTarget_.size())) continue;
    const int bestDistance = distances.at<int>(q, 0);
    if (bestDistance > maxHamming) continue;
    // A second neighbour in the same target at a similar distance is the same feature seen at
    // another level, not an ambiguity.
    const int second = rows.at<int>(q, 1);
    if (second >= 0 && second < static_cast<int>(rowTarget_.size()) &&
        rowTarget_[second] != rowTarget_[best] && bestDistance > ratio * distances.at<int>(q, 1))
      continue;
    const cv::KeyPoint& reference = rowKeypoint_[best];
    const cv::KeyPoint& seen = keypoints[q];
    out.push_back({rowTarget_[best], reference.pt, seen.pt, seen.angle - reference.angle});
  }
  return out;
}

}  // namespace platform
