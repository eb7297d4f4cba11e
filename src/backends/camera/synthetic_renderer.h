#pragma once

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "backends/backend_only.h"
#include "backends/camera/synthetic_scene.h"
#include "platform/tracking/camera_intrinsics.h"
#include "platform/tracking/pose.h"

namespace platform {

// Where a page really was in a rendered frame.
struct PageTruth {
  std::string name;
  bool present = false;
  Pose pose;
  // The picture's corners (top left, top right, bottom right, bottom left) in pixels.
  std::vector<cv::Point2f> corners;
  // Part of the view the picture covers, and part of the picture that is inside the view.
  double viewCoverage = 0;
  double inView = 0;
};

struct RenderedFrame {
  cv::Mat rgb;  // 8-bit RGB
  std::vector<PageTruth> truth;
};

// Renders a synthetic scene frame by frame: pages in perspective over the background, with
// shading and changing light, motion blur along each page's motion, hands over pages, lens blur
// and sensor noise.
class SyntheticRenderer {
 public:
  explicit SyntheticRenderer(SyntheticScene scene);

  const SyntheticScene& scene() const { return scene_; }
  CameraIntrinsics intrinsics() const { return intrinsics_; }
  RenderedFrame Render(int frame) const;
  // The truth alone, without drawing.
  std::vector<PageTruth> Truth(int frame) const;

 private:
  void DrawPage(cv::Mat& canvas, const SyntheticPage& page, const cv::Mat& sheet, int frame) const;
  void DrawOcclusion(cv::Mat& canvas, const SyntheticPage& page, int pageIndex, int frame) const;

  SyntheticScene scene_;
  CameraIntrinsics intrinsics_;
  cv::Mat background_;
  std::vector<cv::Mat> sheets_;  // each picture on its paper
};

}  // namespace platform
