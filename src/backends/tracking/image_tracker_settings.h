#pragma once

#include "backends/backend_only.h"

namespace platform {

// The parameters of the OpenCV image tracker, with their defaults (docs/tracking.md explains each).
struct ImageTrackerSettings {
  // Worker threads: 0 runs recognition and tracking inside SubmitFrame (deterministic, for tests
  // and accuracy measurements); otherwise one tracking thread and one recognition thread.
  bool threaded = true;

  // Recognition.
  // ORB keypoints detected in a camera frame, spread over a grid of cells about this many pixels
  // on a side (of the frame scaled for recognition), each cell's strongest by Harris score found
  // with a low FAST threshold.
  int frameFeatures = 1000;
  int frameCellSide = 80;
  int frameFastThreshold = 8;
  // Larger frames are scaled down until their shorter side has this many pixels before detection:
  // the targets' features are detected at the reference size and below, and a page seen larger
  // than that matches poorly. The shorter side, so that a portrait frame is scaled as much as the
  // same camera's landscape one.
  int recognitionShortSide = 480;
  float ratioTest = 0.88f;     // nearest ÷ second-nearest Hamming distance must stay below
  int maxHamming = 80;         // and the nearest must be closer than this
  int minVotes = 7;            // matches needed before verifying (fewer than minInliers fail)
  int candidatesPerFrame = 3;  // targets verified per recognition, most votes first
  double ransacPixels = 4.0;   // reprojection threshold of the verifying homography
  int ransacIterations = 1000;
  int minInliers = 7;
  double minInlierRatio = 0.12;    // inliers ÷ the target's matches
  double minAreaFraction = 0.004;  // of the frame, for a recognised page

  // Tracking.
  int trackingPoints = 120;  // corners per target followed from frame to frame
  int flowWindow = 21;
  int flowLevels = 3;
  double trackingRansacPixels = 3.0;
  int minTrackedPoints = 12;
  double minTrackedRatio = 0.3;

  // Found and lost.
  int framesToFind = 2;  // a recognised target is found once followed on this many frames
  int missesToLose = 3;  // a tracked target is lost after this many frames in a row without it

  // Pose smoothing (One-Euro filter on the image corners, in pixels and seconds).
  double smoothingMinCutoff = 0.3;  // Hz at rest: lower removes more jitter
  double smoothingBeta = 4.0;  // how fast the cut-off rises with speed (px/s): higher lags less
  double smoothingDerivativeCutoff = 1.0;
};

}  // namespace platform
