/*
 * Blends each new pose into the last output, weighting rotation and translation by separate
 * speeds. Both speeds are measured from that stored output, not from the previous raw pose. The
 * result then becomes the starting point of the next call.
 */
#include "backends/tracking/pose_smoother.h"

#include <cmath>
#include <numbers>
#include <opencv2/calib3d.hpp>

namespace platform {
namespace {

double Alpha(double cutoff, double dt) {
  const double tau = 1 / (2 * std::numbers::pi * cutoff);
  return 1 / (1 + tau / dt);
}

}  // namespace

CvPose PoseSmoother::Filter(const CvPose& pose, double time) {
  const cv::Matx33d rotation = pose.Rotation();
  if (!last_ || time <= last_->time) {
    last_ = State{rotation, pose.tvec, time};
    return pose;
  }
  const double dt = time - last_->time;
  cv::Vec3d turn;
  cv::Rodrigues(cv::Mat(rotation * last_->rotation.t()), turn);
  const double degreesPerSecond = cv::norm(turn) * 180 / std::numbers::pi / dt;
  const double distance = std::max(1e-6, cv::norm(last_->translation));
  const double relativeSpeed = cv::norm(pose.tvec - last_->translation) / distance / dt;
  const double a = Alpha(minCutoff_ + rotationBeta_ * degreesPerSecond, dt);
  const double b = Alpha(minCutoff_ + translationBeta_ * relativeSpeed, dt);
  cv::Matx33d partial;
  cv::Rodrigues(cv::Vec3d(turn * a), partial);
  // The turn was measured as new times inverse old, so its part multiplies from the left.
  last_ = State{partial * last_->rotation,
                last_->translation + b * (pose.tvec - last_->translation), time};
  CvPose out{.tvec = last_->translation};
  cv::Rodrigues(cv::Mat(last_->rotation), out.rvec);
  return out;
}

}  // namespace platform
