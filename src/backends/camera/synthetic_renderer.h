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

// Working memory of a renderer's frames. Kept from frame to frame by whoever renders many (a
// camera), so that a frame allocates nothing; one thread at a time uses it.
struct RenderBuffers {
  cv::Mat layer, alpha;  // a page warped onto the view, and where it covers it
  cv::Mat blurredLayer, blurredAlpha, kernel;
  cv::Mat lensBlurred;  // the view through the lens
  cv::Mat noise;        // the sensor's, 16-bit signed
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
  // Renders into `rgb` (made width × height 8-bit RGB unless it is) with the given working memory;
  // returns the frame's truth. The picture is the one Render gives.
  std::vector<PageTruth> RenderInto(int frame, cv::Mat& rgb, RenderBuffers& buffers) const;
  // The truth alone, without drawing.
  std::vector<PageTruth> Truth(int frame) const;

 private:
  void DrawPage(cv::Mat& canvas, std::size_t pageIndex, int frame, RenderBuffers& buffers) const;
  void DrawOcclusion(cv::Mat& canvas, const SyntheticPage& page, int pageIndex, int frame) const;

  SyntheticScene scene_;
  CameraIntrinsics intrinsics_;
  cv::Mat background_;
  std::vector<cv::Mat> sheets_;      // each picture on its paper
  std::vector<cv::Mat> sheetMasks_;  // all set, the size of each sheet
};

}  // namespace platform
