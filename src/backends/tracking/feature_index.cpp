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
  // Eight tables with four to eight times as many buckets as descriptors, but keys of at most 14
  // bits: longer keys lost true neighbours as targets were added (recognition fell with their
  // number); at a hundred targets 14 bits compare a frame's descriptor with about a thousand of
  // the index's, still far fewer than all. Fewer descriptors take shorter keys.
  const int keyBits = std::clamp(
      static_cast<int>(std::bit_width(static_cast<unsigned>(descriptors.rows))) + 2, 10, 14);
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
  const auto add = [&](int row, int distance, const cv::KeyPoint& seen) {
    const cv::KeyPoint& reference = rowKeypoint_[row];
    const Match match{rowTarget_[row], reference.pt, seen.pt, seen.angle - reference.angle,
                      seen.size / reference.size};
    if (auto [it, fresh] = byRow.try_emplace(row, out.size(), distance); fresh) {
      out.push_back(match);
    } else if (distance < it->second.second) {
      out[it->second.first] = match;
      it->second.second = distance;
    }
  };
  for (int q = 0; q < descriptors.rows; ++q) {
    const HammingHashIndex::Neighbours near = index_.Nearest(descriptors.ptr(q));
    const int best = near.best;
    if (best < 0 || near.bestDistance > maxHamming) continue;
    add(best, near.bestDistance, keypoints[q]);
    // A second neighbour in another target at a similar distance makes the match ambiguous: it
    // votes for both, and the geometry of each target's votes tells which holds (many pictures
    // share features, such as the letters of one typeface, and with a hundred targets dropping
    // ambiguous matches dropped many true ones). One in the same target is the same feature seen
    // at another level.
    const int second = near.second;
    if (second >= 0 && rowTarget_[second] != rowTarget_[best] &&
        near.bestDistance > ratio * near.secondDistance && near.secondDistance <= maxHamming)
      add(second, near.secondDistance, keypoints[q]);
  }
  return out;
}

}  // namespace platform
