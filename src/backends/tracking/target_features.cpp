/*
 * Computes a picture's grey reference, its ORB features at several scales and the corners used for
 * following it. Compute resizes the picture once to the reference and shrinks that for each level,
 * then maps the keypoints back, so that all levels share the reference's coordinates.
 */
#include "backends/tracking/target_features.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace platform {

cv::Ptr<cv::ORB> MakeOrb(int features, int fastThreshold) {
  // With a single pyramid level the factor 1.2 has no effect. Descriptor bits compare two points
  // each, which suits plain Hamming distance.
  return cv::ORB::create(features, 1.2f, 1, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, fastThreshold);
}

int TargetFeatures::KeypointCount() const {
  int count = 0;
  for (const FeatureLevel& level : levels) count += static_cast<int>(level.keypoints.size());
  return count;
}

TargetFeatures TargetFeatures::Compute(const cv::Mat& picture,
                                       const TargetFeatureSettings& settings) {
  cv::Mat grey;
  if (picture.channels() == 4)
    cv::cvtColor(picture, grey, cv::COLOR_RGBA2GRAY);
  else if (picture.channels() == 3)
    cv::cvtColor(picture, grey, cv::COLOR_RGB2GRAY);
  else
    grey = picture;
  TargetFeatures features;
  // A picture of 1920 × 1080 with a long side of 480 gives 0.25 and a reference of 480 × 270; a
  // smaller picture is enlarged.
  const double toReference =
      static_cast<double>(settings.referenceLongSide) / std::max(grey.cols, grey.rows);
  cv::resize(grey, features.reference, cv::Size(), toReference, toReference,
             toReference < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);

  // Features with low contrast vanish first in a camera image; a lower threshold is a fallback for
  // pictures that are mostly flat.
  double scale = 1.0;
  for (int i = 0; i < settings.levels; ++i, scale *= settings.levelStep) {
    cv::Mat level;
    cv::resize(features.reference, level, cv::Size(), scale, scale, cv::INTER_AREA);
    // Later levels would be smaller still, so the loop ends. By default a 480 × 90 reference keeps
    // two levels, with short sides 90 and 64, and stops at 45.
    if (std::min(level.cols, level.rows) < 48) break;
    FeatureLevel out{.scale = static_cast<float>(scale)};
    auto orb = MakeOrb(settings.featuresPerLevel);
    orb->detectAndCompute(level, cv::noArray(), out.keypoints, out.descriptors);
    // With 180 features wanted, fewer than 45 found triggers a second pass at threshold 7 instead
    // of 20, whose result replaces the first.
    if (out.keypoints.size() < static_cast<std::size_t>(settings.featuresPerLevel / 4)) {
      out.keypoints.clear();
      MakeOrb(settings.featuresPerLevel, 7)
          ->detectAndCompute(level, cv::noArray(), out.keypoints, out.descriptors);
    }
    for (cv::KeyPoint& keypoint : out.keypoints) {
      // Undoes the level's shrinking: at scale 0.5 a keypoint at (100, 60) becomes (200, 120), and
      // its size doubles.
      keypoint.pt *= static_cast<float>(1.0 / scale);
      keypoint.size /= static_cast<float>(scale);
      keypoint.octave = i;
    }
    features.levels.push_back(std::move(out));
  }
  // Spread out: a cluster in one part of the page would give a poor homography.
  const double spacing = std::max(features.reference.cols, features.reference.rows) / 40.0;
  // Corners lie at least a fortieth of the long side apart, 12 pixels for 480, and those scoring
  // below 1% of the best are dropped.
  cv::goodFeaturesToTrack(features.reference, features.trackingPoints, settings.trackingPoints,
                          0.01, spacing, cv::noArray(), 5);
  return features;
}

}  // namespace platform
