#pragma once

#include <opencv2/core.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/tracking_sequences.h"

namespace tracking_bench {

using Pictures = std::vector<std::pair<std::string, cv::Mat>>;

// The sample's five target pictures, then generated ones up to `count`.
inline Pictures TargetPictures(int count) {
  Pictures pictures = platform::SampleTargetPictures();
  for (unsigned seed = 1; static_cast<int>(pictures.size()) < count; ++seed)
    pictures.emplace_back("gen" + std::to_string(seed), platform::GeneratedPicture(seed));
  pictures.resize(count);
  return pictures;
}

// Pictures that are never loaded as targets: the sample's others and generated ones.
inline Pictures DistractorPictures() {
  Pictures pictures = platform::SampleDistractorPictures();
  for (unsigned seed = 1001; seed <= 1003; ++seed)
    pictures.emplace_back("other" + std::to_string(seed), platform::GeneratedPicture(seed));
  return pictures;
}

}  // namespace tracking_bench
