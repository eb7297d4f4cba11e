/*
 * Serves rendered frames through one render thread and a single job slot guarded by mutex_. The
 * caller's thread puts an index in the slot, the render thread fills in the picture and truth, and
 * the caller empties the slot and asks for the following index before it returns. Open() starts
 * the thread, and both Close() and the destructor join it.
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

SyntheticCamera::~SyntheticCamera() { StopRendering(); }

std::string SyntheticCamera::Open() {
  if (open_) Close();
  if (!truthFile_.empty()) {
    truth_.open(truthFile_, std::ios::trunc);
    if (!truth_)
      return "camera " + Name() + ": cannot write the ground truth to " + truthFile_.string();
  }
  open_ = true;
  next_ = 0;
  // Reset before the thread starts, as the flag left by an earlier Close() would end it at once.
  stopping_ = false;
  job_ = {};
  renderThread_ = std::thread([this] { Render(); });
  Request(0);
  return {};
}

void SyntheticCamera::Close() {
  StopRendering();
  open_ = false;
  truth_.close();
}

void SyntheticCamera::StopRendering() {
  {
    // Setting the flag under the lock keeps the render thread from missing it between testing its
    // condition and going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (renderThread_.joinable()) renderThread_.join();
}

void SyntheticCamera::Render() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || (job_.index >= 0 && !job_.done); });
    if (stopping_) return;
    const long long index = job_.index;
    // Rendering runs unlocked, so a stop can be flagged meanwhile; the thread then finishes this
    // frame before it sees the flag.
    lock.unlock();
    const SyntheticScene& scene = renderer_.scene();
    std::shared_ptr<CameraFrame> frame = pool_.Acquire(scene.width, scene.height);
    // This is a header over the frame's own pixels, so RenderInto has to draw into that memory and
    // not replace it.
    cv::Mat rgb(scene.height, scene.width, CV_8UC3, frame->rgb.data());
    std::vector<PageTruth> truth = renderer_.RenderInto(static_cast<int>(index), rgb, buffers_);
    frame->index = index;
    frame->timestamp = index / scene.fps;
    frame->intrinsics = renderer_.intrinsics();
    lock.lock();
    job_.frame = std::move(frame);
    job_.truth = std::move(truth);
    job_.done = true;
    changed_.notify_all();
  }
}

void SyntheticCamera::Request(long long index) {
  {
    std::lock_guard lock(mutex_);
    job_ = Job{.index = index};
  }
  changed_.notify_all();
}

SyntheticCamera::Job SyntheticCamera::Collect() {
  std::unique_lock lock(mutex_);
  // Without a request before it this wait would not end, since an empty slot never becomes done.
  changed_.wait(lock, [&] { return job_.done; });
  Job done = std::move(job_);
  job_ = {};
  return done;
}

std::shared_ptr<const CameraFrame> SyntheticCamera::TakeFrame(double now) {
  if (!open_) return nullptr;
  const SyntheticScene& scene = renderer_.scene();
  long long index = next_;
  if (pacing_ == CameraPacing::RealTime) {
    // The small addition absorbs rounding: 0.29 s at 100 frames per second multiplies to just
    // under 29 and would otherwise give frame 28.
    index = static_cast<long long>(std::floor(now * scene.fps + 1e-9));
    if (index < next_) return nullptr;
  }
  if (index >= scene.frameCount) return nullptr;
  next_ = index + 1;
  // The frame rendered ahead is the one due unless the run skipped frames.
  Job done = Collect();
  // If frame 5 was rendered ahead but 8 is due, 5 is dropped and the caller waits for 8.
  if (done.index != index) {
    Request(index);
    done = Collect();
  }
  // After the last frame the slot stays empty; later calls return at the checks above and do not
  // reach Collect().
  if (next_ < scene.frameCount) Request(next_);
  lastTruth_ = std::move(done.truth);
  WriteTruth(index, done.frame->timestamp);
  return std::move(done.frame);
}

void SyntheticCamera::WriteTruth(long long index, double timestamp) {
  if (!truth_.is_open()) return;
  nlohmann::json pages = nlohmann::json::array();
  for (const PageTruth& t : lastTruth_) {
    nlohmann::json page{{"name", t.name},
                        {"present", t.present},
                        {"viewCoverage", t.viewCoverage},
                        {"inView", t.inView}};
    if (t.present) {
      page["pose"] = t.pose.m;
      nlohmann::json corners = nlohmann::json::array();
      for (const auto& c : t.corners) corners.push_back({c.x, c.y});
      page["corners"] = corners;
    }
    pages.push_back(page);
  }
  truth_ << nlohmann::json{{"frame", index}, {"time", timestamp}, {"pages", pages}}.dump() << "\n";
  truth_.flush();
}

}  // namespace platform
