#pragma once

#include <filesystem>
#include <fstream>
#include <vector>

#include "backends/backend_only.h"
#include "backends/camera/camera_base.h"
#include "backends/camera/camera_pacing.h"
#include "backends/camera/synthetic_renderer.h"

namespace platform {

// `synthetic:SPEC`: frames rendered from a synthetic scene, with each page's true pose and
// corners per frame (kept for the last frame, and written as JSON lines when a file is given).
// The sequence ends after the scene's frame count.
class SyntheticCamera : public CameraBase {
 public:
  SyntheticCamera(std::string name, SyntheticScene scene, CameraPacing pacing,
                  std::filesystem::path truthFile = {});

  std::string Open() override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  std::shared_ptr<const CameraFrame> TakeFrame(double now) override;
  CameraIntrinsics Intrinsics() const override { return renderer_.intrinsics(); }

  const std::vector<PageTruth>& lastTruth() const { return lastTruth_; }
  const SyntheticRenderer& renderer() const { return renderer_; }

 private:
  void WriteTruth(long long index, double timestamp);

  SyntheticRenderer renderer_;
  CameraPacing pacing_;
  std::filesystem::path truthFile_;
  std::ofstream truth_;
  bool open_ = false;
  long long next_ = 0;
  std::vector<PageTruth> lastTruth_;
};

}  // namespace platform
