#pragma once

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <vector>

#include "backends/backend_only.h"

namespace platform {

// How a target picture is turned into features.
struct TargetFeatureSettings {
  // The picture is scaled so its longer side has this many pixels: the reference image, in whose
  // pixels every keypoint is given.
  int referenceLongSide = 480;
  // Features are detected on this many copies of the reference, each `levelStep` times the size
  // of the one before, so a page is recognised from near and far.
  int levels = 4;
  double levelStep = 0.7071;
  int featuresPerLevel = 180;
  // Corners of the reference kept for following it from frame to frame.
  int trackingPoints = 400;
};

// One scale of a target's features. Keypoints are in reference-image pixels whatever the level.
struct FeatureLevel {
  float scale = 1;
  std::vector<cv::KeyPoint> keypoints;
  cv::Mat descriptors;  // CV_8U, one 32-byte ORB descriptor a row
};

// What the image tracker knows of a picture: its grey reference image and its features.
struct TargetFeatures {
  cv::Mat reference;  // CV_8UC1
  std::vector<FeatureLevel> levels;
  // Well spread corners of the reference worth following from frame to frame, strongest first.
  std::vector<cv::Point2f> trackingPoints;

  int KeypointCount() const;
  // Scales an 8-bit grey, RGB or RGBA picture to the reference size and detects its features.
  static TargetFeatures Compute(const cv::Mat& picture, const TargetFeatureSettings& settings = {});
};

// The ORB detector both targets and camera frames use (a single scale: levels are made by hand).
cv::Ptr<cv::ORB> MakeOrb(int features, int fastThreshold = 20);

}  // namespace platform
