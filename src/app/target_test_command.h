#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct TargetTestOptions {
  // Pictures (PNG, JPEG) or target descriptions (`orvanta target compile`).
  std::vector<std::filesystem::path> targets;
  std::string camera;           // a camera source, as `orvanta run --camera` takes it
  std::filesystem::path truth;  // corners per frame (JSON lines, as `--camera-truth` writes)
  bool threaded = false;        // the tracker on its threads, frames at the camera's rate
  long long frames = 0;         // 0: until the source ends
  double cameraFov = 60;
  float scale = 0.2f;  // the pictures' physical width, for their poses
};

// `orvanta target test TARGET... --camera SOURCE`: runs the image tracker over a camera source
// and prints one JSON line per frame (the frame, the frame the report is on, found, lost, each
// tracked target's corners and pose) and a summary line (share of frames with a target tracked,
// losses, frames to the first found, time per frame; with truth, from a synthetic scene or a
// file, the corner error's median and 95th percentile and the jitter on still frames).
int TargetTestCommand(const TargetTestOptions& options);

}  // namespace app
