/*
 * Renders frames on demand: TakeFrame picks a frame number by the pacing, renders it, keeps and
 * writes its truth, and returns a pooled copy of the picture. The next allowed number only rises
 * while the camera is open, so no frame is delivered twice. A picture is computed from its number
 * alone, so skipped frames cost no rendering and leave no truth line.
 */
#include "backends/camera/synthetic_camera.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace platform {

SyntheticCamera::SyntheticCamera(std::string name, SyntheticScene scene, CameraPacing pacing,
                                 std::filesystem::path truthFile)
    : CameraBase(std::move(name)),
      renderer_(std::move(scene)),
      pacing_(pacing),
      truthFile_(std::move(truthFile)) {}

std::string SyntheticCamera::Open() {
  if (!truthFile_.empty()) {
    truth_.open(truthFile_, std::ios::trunc);
    if (!truth_)
      return "camera " + Name() + ": cannot write the ground truth to " + truthFile_.string();
  }
  open_ = true;
  // Opening again restarts the sequence at frame 0, and the truth file is truncated to match.
  next_ = 0;
  return {};
}

void SyntheticCamera::Close() {
  open_ = false;
  truth_.close();
}

std::shared_ptr<const CameraFrame> SyntheticCamera::TakeFrame(double now) {
  if (!open_) return nullptr;
  const double fps = renderer_.scene().fps;
  long long index = next_;
  if (pacing_ == CameraPacing::RealTime) {
    // The small addition keeps rounding error from picking the frame before: a product of
    // 6.9999999999 still gives frame 7.
    index = static_cast<long long>(std::floor(now * fps + 1e-9));
    // The frame due now was already handed out.
    if (index < next_) return nullptr;
  }
  if (index >= renderer_.scene().frameCount) return nullptr;
  next_ = index + 1;
  RenderedFrame rendered = renderer_.Render(static_cast<int>(index));
  lastTruth_ = std::move(rendered.truth);
  // The frame's nominal time, not the time of the call: at 30 fps a call at 0.11 s gets frame 3,
  // stamped 0.1.
  const double timestamp = index / fps;
  WriteTruth(index, timestamp);
  return MakeFrame(rendered.rgb, index, timestamp, renderer_.intrinsics());
}

void SyntheticCamera::WriteTruth(long long index, double timestamp) {
  if (!truth_.is_open()) return;
  nlohmann::json pages = nlohmann::json::array();
  for (const PageTruth& t : lastTruth_) {
    nlohmann::json page{{"name", t.name},
                        {"present", t.present},
                        {"viewCoverage", t.viewCoverage},
                        {"inView", t.inView}};
    // Pose and corners are left out for a page that is not present, so a reader must check
    // "present" first.
    if (t.present) {
      page["pose"] = t.pose.m;
      nlohmann::json corners = nlohmann::json::array();
      for (const auto& c : t.corners) corners.push_back({c.x, c.y});
      page["corners"] = corners;
    }
    pages.push_back(page);
  }
  truth_ << nlohmann::json{{"frame", index}, {"time", timestamp}, {"pages", pages}}.dump() << "\n";
  // Flushed per frame so that complete lines can be read while the camera is still running.
  truth_.flush();
}

}  // namespace platform
