#include "backends/tracking/feature_index.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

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
  cv::Mat descriptors;
  cv::vconcat(sets, descriptors);
  // Eight tables with four to eight times as many buckets as descriptors, but keys of at most 16
  // bits: longer keys lost true neighbours as targets were added (recognition fell with their
  // number), and at a hundred targets 16 bits compare a frame's descriptor with some hundreds of
  // the index's. Fewer descriptors take shorter keys, which keep the tables small.
  const int keyBits = std::clamp(
      static_cast<int>(std::bit_width(static_cast<unsigned>(descriptors.rows))) + 2, 10, 16);
  index_ = HammingHashIndex(descriptors, 8, keyBits);
}

std::vector<FeatureIndex::Match> FeatureIndex::MatchFrame(
    const std::vector<cv::KeyPoint>& keypoints, const cv::Mat& descriptors, float ratio,
    int maxHamming) const {
  std::vector<Match> out;
  if (index_.empty() || descriptors.empty()) return out;
  // One match per target feature, the closest: a repeated pattern in the frame (a tablecloth, a
  // tiled floor) matches the same few features many times over, all turned alike, and would
  // outvote the page's true matches.
  std::unordered_map<int, std::pair<std::size_t, int>> byRow;  // row -> (match, distance)
  for (int q = 0; q < descriptors.rows; ++q) {
    const HammingHashIndex::Neighbours near = index_.Nearest(descriptors.ptr(q));
    const int best = near.best;
    if (best < 0 || near.bestDistance > maxHamming) continue;
    // A second neighbour in the same target at a similar distance is the same feature seen at
    // another level, not an ambiguity.
    const int second = near.second;
    if (second >= 0 && rowTarget_[second] != rowTarget_[best] &&
        near.bestDistance > ratio * near.secondDistance)
      continue;
    const cv::KeyPoint& reference = rowKeypoint_[best];
    const cv::KeyPoint& seen = keypoints[q];
    const Match match{rowTarget_[best], reference.pt, seen.pt, seen.angle - reference.angle};
    if (auto [it, fresh] = byRow.try_emplace(best, out.size(), near.bestDistance); fresh) {
      out.push_back(match);
    } else if (near.bestDistance < it->second.second) {
      out[it->second.first] = match;
      it->second.second = near.bestDistance;
    }
  }
  return out;
}

}  // namespace platform
