#pragma once

#include "backends/backend_only.h"

namespace platform {

// The parameters of the OpenCV object tracker, with their defaults (docs/tracking.md explains
// each).
struct ObjectTrackerSettings {
  // False runs recognition and following inside SubmitFrame (deterministic, for tests and the
  // accuracy benchmark); true gives each its own thread.
  bool threaded = true;

  // Recognition.
  int frameFeatures = 600;
  int frameFastThreshold = 12;
  int maxHamming = 64;
  float ratioTest = 0.85f;
  int minMatches = 12;  // before solving a pose
  int candidatesPerFrame = 3;
  double ransacPixels = 5.0;
  int ransacIterations = 400;
  int minInliers = 15;
  double minInlierRatio = 0.25;
  // A followed object is recognised again every this many frames; the recognised pose, followed
  // into the current frame, replaces the followed one, so following errors do not add up.
  int reanchorFrames = 1;

  // Following.
  int trackingPoints = 160;  // visible surface points followed per object
  int flowWindow = 21;
  int flowLevels = 3;
  double flowBackError = 1.0;  // pixels between a point and its flow there and back again
  double trackingRansacPixels = 3.0;
  int minTrackedPoints = 12;
  double minTrackedRatio = 0.4;

  // Found and lost.
  int framesToFind = 2;
  int missesToLose = 3;
  // A followed object that no recognition has seen for this many frames is lost.
  int unconfirmedFramesToLose = 30;

  // Pose smoothing: a One-Euro style low-pass whose cut-off (Hz) rises with the motion.
  double smoothingMinCutoff = 1.5;
  double smoothingRotationBeta = 1.2;    // Hz per degree per second
  double smoothingTranslationBeta = 30;  // Hz per (distance per second ÷ distance)
};

}  // namespace platform
