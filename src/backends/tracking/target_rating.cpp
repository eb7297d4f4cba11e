/*
 * Rates a target picture by starting at five stars and taking some off for each weakness in its
 * features or contrast, with a sentence giving the reason. RateTarget first measures contrast on
 * the reference image, then count, spread and self-similarity on the first level, and only then
 * applies the thresholds. An empty picture returns at once with no stars.
 */
#include "backends/tracking/target_rating.h"

#include <algorithm>
#include <array>
#include <opencv2/imgproc.hpp>

namespace platform {
namespace {

// The grey levels between which the middle 90 % of the reference's pixels lie.
double ContrastOf(const cv::Mat& grey) {
  std::array<int, 256> histogram{};
  for (int y = 0; y < grey.rows; ++y)
    for (int x = 0; x < grey.cols; ++x) ++histogram[grey.at<std::uint8_t>(y, x)];
  // Finds the first grey level at which the running count reaches the wanted part. In 1000 pixels
  // the marks are the 50th and the 950th darkest; levels 30 and 200 there give a contrast of 170.
  const auto level = [&](double part) {
    const double wanted = part * static_cast<double>(grey.total());
    double seen = 0;
    for (int v = 0; v < 256; ++v)
      if ((seen += histogram[v]) >= wanted) return v;
    return 255;
  };
  return level(0.95) - level(0.05);
}

// A feature is repeated when another feature at least a tenth of the picture away has nearly the
// same descriptor: the frame's copy of either would match both, and the page matches itself.
double RepeatedShare(const FeatureLevel& level, double farApart) {
  const int n = static_cast<int>(level.keypoints.size());
  if (n < 2) return 0;
  int repeated = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (i == j || cv::norm(level.keypoints[i].pt - level.keypoints[j].pt) < farApart) continue;
      // Counts the differing bits out of 256. One match is enough, so the inner loop stops at the
      // first.
      if (cv::norm(level.descriptors.row(i), level.descriptors.row(j), cv::NORM_HAMMING) < 40) {
        ++repeated;
        break;
      }
    }
  return static_cast<double>(repeated) / n;
}

}  // namespace

TargetRating RateTarget(const TargetFeatures& features) {
  TargetRating rating;
  const cv::Mat& reference = features.reference;
  if (reference.empty()) {
    rating.reasons.push_back("the picture is empty");
    return rating;
  }
  rating.contrast = ContrastOf(reference);
  if (!features.levels.empty()) {
    const FeatureLevel& top = features.levels.front();
    rating.features = static_cast<int>(top.keypoints.size());
    std::array<int, 16> cells{};
    for (const cv::KeyPoint& k : top.keypoints) {
      // Maps x to one of four columns: 470 of 480 gives 3.9, so column 3; x = 480 gives 4 and is
      // clamped to 3.
      const int cx = std::clamp(static_cast<int>(4 * k.pt.x / reference.cols), 0, 3);
      const int cy = std::clamp(static_cast<int>(4 * k.pt.y / reference.rows), 0, 3);
      ++cells[cy * 4 + cx];
    }
    // A lone feature does not make an area covered. Seven areas with two or more give 7 / 16 =
    // 0.4375, which costs one star below.
    rating.coverage =
        std::count_if(cells.begin(), cells.end(), [](int c) { return c >= 2; }) / 16.0;
    rating.repeated = RepeatedShare(top, std::max(reference.cols, reference.rows) / 10.0);
  }

  double stars = 5;
  if (rating.features < 20) {
    stars = 0;
    rating.reasons.push_back("too few features: " + std::to_string(rating.features) +
                             " corners to recognise it by (it needs some hundred)");
  } else if (rating.features < 120) {
    stars -= 2;
    rating.reasons.push_back("few features: " + std::to_string(rating.features) +
                             " corners (it needs some hundred)");
  }
  // Skipped under 20 features, where the rating is already 0 whatever the spread.
  if (rating.features >= 20 && rating.coverage < 0.5) {
    stars -= rating.coverage < 0.25 ? 2 : 1;
    rating.reasons.push_back(
        "features bunched in one area: " + std::to_string(static_cast<int>(100 * rating.coverage)) +
        " % of the picture holds them, so a hand over it hides them all");
  }
  if (rating.repeated > 0.2) {
    stars -= rating.repeated > 0.5 ? 3 : 2;
    rating.reasons.push_back("repeated patterns that match themselves: " +
                             std::to_string(static_cast<int>(100 * rating.repeated)) +
                             " % of the features look like others elsewhere in the picture");
  }
  if (rating.contrast < 60) {
    stars -= 1;
    rating.reasons.push_back("low contrast: its grey levels span " +
                             std::to_string(static_cast<int>(rating.contrast)) +
                             " of 255; in dim light its features fade first");
  }
  // Deductions can add up to 2 + 2 + 3 + 1 = 8, which leaves -3, hence the clamp.
  rating.stars = std::clamp(static_cast<int>(stars), 0, 5);
  return rating;
}

}  // namespace platform
