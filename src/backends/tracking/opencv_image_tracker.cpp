/*
 * Tracks pictures in camera frames, either inline on the caller's thread or with one thread that
 * follows and another that recognises. Threaded, SubmitFrame leaves a frame for the tracking
 * thread, Process follows targets in it and may post a recognition job, and what is found is
 * adopted with a later frame. mutex_ guards the data the threads share, while core_ belongs to the
 * tracking thread and is reached from other threads through Command.
 */
#include "backends/tracking/opencv_image_tracker.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

#include "backends/tracking/feature_image_target.h"

namespace platform {

OpenCvImageTracker::OpenCvImageTracker(ImageTrackerSettings settings)
    : settings_(settings), recogniser_(settings_), core_(settings_) {
  if (settings_.threaded) {
    trackingThread_ = std::thread([this] { TrackingLoop(); });
    recognitionThread_ = std::thread([this] { RecognitionLoop(); });
  }
}

OpenCvImageTracker::~OpenCvImageTracker() {
  {
    // Set under the lock, so a thread that has just tested its wait condition and is about to
    // sleep cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (trackingThread_.joinable()) trackingThread_.join();
  if (recognitionThread_.joinable()) recognitionThread_.join();
}

void OpenCvImageTracker::LoadTarget(std::shared_ptr<Target> target, TargetCallback done) {
  bool ok = false;
  // The cast also fails for a null target. That, another target type and a target already loaded
  // all leave ok false.
  if (std::dynamic_pointer_cast<FeatureImageTarget>(target)) {
    std::lock_guard lock(mutex_);
    if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) {
      targets_.push_back(target);
      ++targetsVersion_;
      ok = true;
    }
  }
  // Queued rather than called, so the callback runs in a later Poll, on the thread that polls.
  if (done) callbacks_.Push([target, ok, done = std::move(done)] { done(target, ok); });
}

void OpenCvImageTracker::UnloadTarget(std::shared_ptr<Target> target, TargetCallback done) {
  bool ok = false;
  {
    std::lock_guard lock(mutex_);
    if (auto it = std::find(targets_.begin(), targets_.end(), target); it != targets_.end()) {
      targets_.erase(it);
      ++targetsVersion_;
      ok = true;
    }
  }
  // Command locks mutex_ itself, so it is called after the block above has let the lock go.
  if (ok) Command([id = target->runtimeId()](ImageTrackingCore& core) { core.Forget(id); });
  if (done) callbacks_.Push([target, ok, done = std::move(done)] { done(target, ok); });
}

std::vector<std::shared_ptr<Target>> OpenCvImageTracker::Targets() const {
  std::lock_guard lock(mutex_);
  return targets_;
}

bool OpenCvImageTracker::Start() {
  running_ = true;
  return true;
}

void OpenCvImageTracker::Stop() {
  // Cleared before the core forgets its targets, so a frame submitted from here on is turned away.
  running_ = false;
  Command([](ImageTrackingCore& core) { core.ForgetAll(); });
}

void OpenCvImageTracker::SetSimultaneousNum(int count) {
  simultaneous_ = std::max(1, count);
  Command(
      [count = simultaneous_.load()](ImageTrackingCore& core) { core.SetSimultaneousNum(count); });
}

void OpenCvImageTracker::Command(std::function<void(ImageTrackingCore&)> command) {
  if (!settings_.threaded) {
    command(core_);
    // Losses the command caused are reported at once, since no further frame may come to carry
    // them.
    if (core_.HasPendingLosses()) {
      std::lock_guard lock(mutex_);
      report_.Replace(core_.TakeLosses(lastFrame_));
    }
    return;
  }
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(command));
  }
  wake_.notify_all();
}

void OpenCvImageTracker::ApplyCommands() {
  std::vector<std::function<void(ImageTrackingCore&)>> due;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole list lets the commands run without the lock, in the order they were queued.
    due.swap(commands_);
  }
  for (auto& command : due) command(core_);
}

void OpenCvImageTracker::SubmitFrame(std::shared_ptr<const CameraFrame> frame) {
  if (!running_ || !frame || !frame->HasPixels()) return;
  if (!settings_.threaded) {
    Process(frame);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Replaces a frame still waiting, so slow tracking skips ahead: if 6 and 7 arrive while 5 is
    // processed, 7 comes next.
    nextFrame_ = std::move(frame);
  }
  wake_.notify_all();
}

std::optional<TrackerResult> OpenCvImageTracker::Poll() {
  // Runs before the lock is taken, because a callback may call LoadTarget or another method that
  // locks mutex_.
  callbacks_.RunAll();
  std::lock_guard lock(mutex_);
  return report_.Take();
}

void OpenCvImageTracker::Process(const std::shared_ptr<const CameraFrame>& frame) {
  // Wraps the frame's pixels without copying them. cv::Mat takes a non-const pointer, hence the
  // cast, but the pixels are only read here.
  const cv::Mat rgb(frame->height, frame->width, CV_8UC3,
                    const_cast<std::uint8_t*>(frame->rgb.data()));
  cv::Mat grey;
  cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);

  std::vector<Detection> adopted;
  {
    std::lock_guard lock(mutex_);
    // A recognition may finish after its target was unloaded.
    for (Detection& d : detections_)
      if (std::any_of(targets_.begin(), targets_.end(),
                      [&](const auto& t) { return t.get() == d.target.get(); }))
        adopted.push_back(std::move(d));
    detections_.clear();
  }
  core_.Adopt(adopted);
  TrackerResult result = core_.Track(frame, grey);
  {
    std::lock_guard lock(mutex_);
    report_.Replace(std::move(result));
    lastFrame_ = frame;
  }
  if (!core_.WantsRecognition()) return;
  // The mask and the ids to skip are worked out here because the recognition thread must not touch
  // core_.
  RecognitionJob job{
      .grey = grey, .mask = core_.RecognitionMask(grey.size()), .skip = core_.Followed()};
  if (!settings_.threaded) {
    // This frame's report is already made, so a target adopted here can show up in a later one at
    // the earliest.
    core_.Adopt(RunRecognition(job));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // While a recognition runs no job is queued; a later frame that still wants one offers newer
    // pixels.
    if (recognising_) return;
    job_ = std::move(job);
  }
  wake_.notify_all();
}

std::vector<Detection> OpenCvImageTracker::RunRecognition(const RecognitionJob& job) {
  std::vector<std::shared_ptr<const FeatureImageTarget>> targets;
  std::uint64_t version = 0;
  {
    std::lock_guard lock(mutex_);
    version = targetsVersion_;
    // Targets are copied only when the list has changed since the index was built. The version is
    // read under the same lock, so the two belong together.
    if (version != indexVersion_)
      for (const auto& t : targets_)
        targets.push_back(std::static_pointer_cast<const FeatureImageTarget>(t));
  }
  if (version != indexVersion_) {
    index_ = std::make_shared<const FeatureIndex>(std::move(targets));
    // Stores the version that was copied, not the current one. If a load moves it from 3 to 4
    // during the build, 3 is stored and the next run rebuilds.
    indexVersion_ = version;
  }
  return recogniser_.Recognise(*index_, job.grey, job.mask, job.skip);
}

void OpenCvImageTracker::TrackingLoop() {
  for (;;) {
    std::shared_ptr<const CameraFrame> frame;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || nextFrame_ || !commands_.empty(); });
      if (quit_) return;
      frame = std::exchange(nextFrame_, nullptr);
    }
    ApplyCommands();
    // Commands have been applied by now, so an unloaded target is forgotten before this frame is
    // followed. A frame taken after Stop is dropped.
    if (frame && running_) {
      Process(frame);
    } else if (core_.HasPendingLosses()) {
      std::lock_guard lock(mutex_);
      report_.Replace(core_.TakeLosses(lastFrame_));
    }
  }
}

void OpenCvImageTracker::RecognitionLoop() {
  for (;;) {
    RecognitionJob job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || job_.has_value(); });
      if (quit_) return;
      job = std::move(*job_);
      job_.reset();
      recognising_ = true;
    }
    std::vector<Detection> found = RunRecognition(job);
    {
      std::lock_guard lock(mutex_);
      // Added under the same lock that clears recognising_, so whoever sees the recogniser idle
      // can also find its results.
      detections_.insert(detections_.end(), found.begin(), found.end());
      recognising_ = false;
    }
  }
}

}  // namespace platform
