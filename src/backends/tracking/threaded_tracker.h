#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/callback_queue.h"
#include "backends/tracking/unpolled_report.h"
#include "platform/tracking/tracker.h"

namespace platform {

// The threaded shell of a tracker: its loaded targets, callbacks, commands and reports, and the
// threads that run its pipeline. Threaded (the settings' default), a tracking thread follows the
// found targets on the newest submitted frame and a recognition thread looks for further targets
// on the newest frame it was given, so neither the frame loop nor the following waits for a
// recognition; the report on a frame reaches the main thread at the next Poll after it is done.
// Unthreaded, SubmitFrame does both before it returns.
//
// The pipeline brings what differs between kinds of target. On the tracking side (one thread at a
// time): `Core` (with Forget, ForgetAll, SetSimultaneousNum, HasPendingLosses), Adopt of a
// finished `Recognition`, Track, the `Job` a recognition should do next (if any), and TakeLosses.
// On the recognition side: Recognise a job against an index of the loaded targets (rebuilt by
// Index when they change). `kRecognisesBeforeFollowing` says whether an inline recognition is
// followed on its own frame (or from the next one).
template <typename Pipeline, typename Interface>
class ThreadedTracker : public Interface {
 public:
  using Settings = typename Pipeline::Settings;

  explicit ThreadedTracker(Settings settings) : settings_(settings), pipeline_(settings_) {
    if (settings_.threaded) {
      trackingThread_ = std::thread([this] { TrackingLoop(); });
      recognitionThread_ = std::thread([this] { RecognitionLoop(); });
    }
  }

  ~ThreadedTracker() override {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    if (trackingThread_.joinable()) trackingThread_.join();
    if (recognitionThread_.joinable()) recognitionThread_.join();
  }

  void LoadTarget(std::shared_ptr<Target> target, TargetCallback done) override {
    bool ok = false;
    if (Pipeline::Accepts(target)) {
      std::lock_guard lock(mutex_);
      if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) {
        targets_.push_back(target);
        ++targetsVersion_;
        ok = true;
      }
    }
    if (done) callbacks_.Push([target, ok, done = std::move(done)] { done(target, ok); });
  }

  void UnloadTarget(std::shared_ptr<Target> target, TargetCallback done) override {
    bool ok = false;
    {
      std::lock_guard lock(mutex_);
      if (auto it = std::find(targets_.begin(), targets_.end(), target); it != targets_.end()) {
        targets_.erase(it);
        ++targetsVersion_;
        ok = true;
      }
    }
    if (ok) Command([id = target->runtimeId()](Core& core) { core.Forget(id); });
    if (done) callbacks_.Push([target, ok, done = std::move(done)] { done(target, ok); });
  }

  std::vector<std::shared_ptr<Target>> Targets() const override {
    std::lock_guard lock(mutex_);
    return targets_;
  }

  bool Start() override {
    running_ = true;
    return true;
  }

  void Stop() override {
    running_ = false;
    Command([](Core& core) { core.ForgetAll(); });
  }

  bool IsRunning() const override { return running_; }
  int SimultaneousNum() const override { return simultaneous_; }

  void SetSimultaneousNum(int count) override {
    simultaneous_ = std::max(1, count);
    Command([count = simultaneous_.load()](Core& core) { core.SetSimultaneousNum(count); });
  }

  void SubmitFrame(std::shared_ptr<const CameraFrame> frame) override {
    if (!running_ || !frame || !frame->HasPixels()) return;
    if (!settings_.threaded) {
      Process(frame);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      nextFrame_ = std::move(frame);
    }
    wake_.notify_all();
  }

  std::optional<TrackerResult> Poll() override {
    callbacks_.RunAll();
    std::lock_guard lock(mutex_);
    return report_.Take();
  }

 private:
  using Core = typename Pipeline::Core;
  using Job = typename Pipeline::Job;
  using Recognition = typename Pipeline::Recognition;

  // Runs on the tracking thread (or inline).
  void Process(const std::shared_ptr<const CameraFrame>& frame) {
    const cv::Mat rgb(frame->height, frame->width, CV_8UC3,
                      const_cast<std::uint8_t*>(frame->rgb.data()));
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);

    std::vector<Recognition> finished;
    {
      std::lock_guard lock(mutex_);
      finished.swap(recognitions_);
      // A recognition may finish after its target was unloaded.
      for (Recognition& r : finished)
        Pipeline::KeepOnly(r, [&](const Target* t) {
          return std::any_of(targets_.begin(), targets_.end(),
                             [&](const auto& loaded) { return loaded.get() == t; });
        });
    }
    for (Recognition& r : finished) pipeline_.Adopt(std::move(r));
    if (!settings_.threaded && Pipeline::kRecognisesBeforeFollowing)
      if (auto job = pipeline_.WantedJob(*frame, grey)) pipeline_.Adopt(Recognise(*job));
    TrackerResult result = pipeline_.Track(frame, grey);
    {
      std::lock_guard lock(mutex_);
      report_.Replace(std::move(result));
      lastFrame_ = frame;
    }
    if (!settings_.threaded && Pipeline::kRecognisesBeforeFollowing) return;
    std::optional<Job> job = pipeline_.WantedJob(*frame, grey);
    if (!job) return;
    if (!settings_.threaded) {
      pipeline_.Adopt(Recognise(*job));
      return;
    }
    {
      std::lock_guard lock(mutex_);
      if (recognising_) return;
      job_ = std::move(job);
    }
    wake_.notify_all();
  }

  void Command(std::function<void(Core&)> command) {
    if (!settings_.threaded) {
      command(pipeline_.core);
      ReportPendingLosses();
      return;
    }
    {
      std::lock_guard lock(mutex_);
      commands_.push_back(std::move(command));
    }
    wake_.notify_all();
  }

  void ApplyCommands() {
    std::vector<std::function<void(Core&)>> due;
    {
      std::lock_guard lock(mutex_);
      due.swap(commands_);
    }
    for (auto& command : due) command(pipeline_.core);
  }

  void ReportPendingLosses() {
    if (!pipeline_.core.HasPendingLosses()) return;
    std::lock_guard lock(mutex_);
    report_.Replace(pipeline_.TakeLosses(lastFrame_));
  }

  // Runs on the recognition thread (or inline).
  Recognition Recognise(const Job& job) {
    std::vector<std::shared_ptr<Target>> targets;
    std::uint64_t version = 0;
    {
      std::lock_guard lock(mutex_);
      version = targetsVersion_;
      if (version != indexVersion_) targets = targets_;
    }
    if (version != indexVersion_) {
      pipeline_.Index(targets);
      indexVersion_ = version;
    }
    return pipeline_.Recognise(job);
  }

  void TrackingLoop() {
    for (;;) {
      std::shared_ptr<const CameraFrame> frame;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || nextFrame_ || !commands_.empty(); });
        if (quit_) return;
        frame = std::exchange(nextFrame_, nullptr);
      }
      ApplyCommands();
      if (frame && running_)
        Process(frame);
      else
        ReportPendingLosses();
    }
  }

  void RecognitionLoop() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || job_.has_value(); });
        if (quit_) return;
        job = std::move(*job_);
        job_.reset();
        recognising_ = true;
      }
      Recognition found = Recognise(job);
      {
        std::lock_guard lock(mutex_);
        if (!Pipeline::IsEmpty(found)) recognitions_.push_back(std::move(found));
        recognising_ = false;
      }
    }
  }

  const Settings settings_;
  std::atomic<bool> running_{false};
  std::atomic<int> simultaneous_{1};
  CallbackQueue callbacks_;

  mutable std::mutex mutex_;  // guards everything below up to the pipeline
  std::condition_variable wake_;
  bool quit_ = false;
  std::vector<std::shared_ptr<Target>> targets_;
  std::uint64_t targetsVersion_ = 0;
  std::shared_ptr<const CameraFrame> nextFrame_;
  std::vector<std::function<void(Core&)>> commands_;
  std::optional<Job> job_;
  bool recognising_ = false;
  std::vector<Recognition> recognitions_;
  UnpolledReport report_;
  std::shared_ptr<const CameraFrame> lastFrame_;

  std::uint64_t indexVersion_ = ~0ull;  // recognition side only
  Pipeline pipeline_;

  std::thread trackingThread_;
  std::thread recognitionThread_;
};

}  // namespace platform
