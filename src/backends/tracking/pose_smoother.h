#pragma once

#include <optional>

#include "backends/backend_only.h"
#include "backends/tracking/object_pose.h"

namespace platform {

// Smooths a pose over time like a One-Euro filter: a low-pass whose cut-off rises with the
// motion, so a still object stops jittering and a moving one does not lag. The rotation is
// blended along the shortest turn between the last output and the new pose, so it never jumps
// where rotation vectors wrap.
class PoseSmoother {
 public:
  PoseSmoother(double minCutoff, double rotationBeta, double translationBeta)
      : minCutoff_(minCutoff), rotationBeta_(rotationBeta), translationBeta_(translationBeta) {}

  // `time` in seconds; the first pose, and one at a time not after the last, passes through.
  CvPose Filter(const CvPose& pose, double time);
  void Reset() { last_.reset(); }

 private:
  struct State {
    cv::Matx33d rotation;
    cv::Vec3d translation;
    double time;
  };
  double minCutoff_, rotationBeta_, translationBeta_;
  std::optional<State> last_;
};

}  // namespace platform
