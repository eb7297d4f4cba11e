#pragma once

#include <string>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/target_features.h"

namespace platform {

// How well a picture will track, judged from the features the tracker itself takes from it:
// 0 (it will not be recognised) to 5 (nothing stands in the way), with the reasons it lost points.
struct TargetRating {
  int stars = 0;
  std::vector<std::string> reasons;  // in words, for the content team
  // What the rating was judged on.
  int features = 0;     // keypoints at the reference size
  double coverage = 0;  // share of the picture's 4 × 4 areas that hold features
  double repeated = 0;  // share of features that match another one elsewhere in the picture
  double contrast = 0;  // the grey levels' spread (5th to 95th percentile), 0 to 255
};

TargetRating RateTarget(const TargetFeatures& features);

}  // namespace platform
