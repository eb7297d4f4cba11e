#pragma once

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "backends/backend_only.h"
#include "backends/camera/camera_base.h"
#include "backends/camera/camera_frame_pool.h"
#include "backends/camera/camera_pacing.h"
#include "backends/camera/synthetic_renderer.h"

namespace platform {

// `synthetic:SPEC`: frames rendered from a synthetic scene, with each page's true pose and
// corners per frame (kept for the last frame, and written as JSON lines when a file is given).
// The sequence ends after the scene's frame count. Frames are rendered on a thread of the
// camera's own, the next one while the frame loop works on the last, into reused memory.
class SyntheticCamera : public CameraBase {
 public:
  SyntheticCamera(std::string name, SyntheticScene scene, CameraPacing pacing,
                  std::filesystem::path truthFile = {});
  ~SyntheticCamera() override;

  std::string Open() override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  std::shared_ptr<const CameraFrame> TakeFrame(double now) override;
  CameraIntrinsics Intrinsics() const override { return renderer_.intrinsics(); }

  const std::vector<PageTruth>& lastTruth() const { return lastTruth_; }
  const SyntheticRenderer& renderer() const { return renderer_; }

 private:
  // A frame the render thread was asked for, and once done its picture and truth.
  struct Job {
    long long index = -1;
    bool done = false;
    std::shared_ptr<CameraFrame> frame;
    std::vector<PageTruth> truth;
  };

  void Render();
  // Asks the render thread for a frame; the one asked for before must have been collected.
  void Request(long long index);
  // The frame asked for, once rendered.
  Job Collect();
  void StopRendering();
  void WriteTruth(long long index, double timestamp);

  SyntheticRenderer renderer_;
  CameraPacing pacing_;
  std::filesystem::path truthFile_;
  std::ofstream truth_;
  bool open_ = false;
  long long next_ = 0;
  std::vector<PageTruth> lastTruth_;

  // The render thread's, while it runs.
  CameraFramePool pool_;
  RenderBuffers buffers_;

  std::mutex mutex_;
  std::condition_variable changed_;
  Job job_;  // index -1: none asked for
  bool stopping_ = false;
  std::thread renderThread_;
};

}  // namespace platform
