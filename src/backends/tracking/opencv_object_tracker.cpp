/*
 * Finds and follows modelled objects in camera frames, inline or on a tracking and a recognition
 * thread. Each frame goes through Process, which adopts finished recognitions, tracks, publishes
 * the report and, when threaded, may post the next job. Recognitions travel with the grey frame
 * they were made on, because the core follows the objects from that frame into the next one
 * tracked. Calls that change the core go through Command, which queues them for the tracking
 * thread when there is one.
 */
#include "backends/tracking/opencv_object_tracker.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

#include "backends/tracking/feature_object_target.h"

namespace platform {

// The core keeps a reference to its settings, so it must be given the member settings_ and not the
// parameter, which ends with the constructor. The threads start in the body, after the members are
// built.
OpenCvObjectTracker::OpenCvObjectTracker(ObjectTrackerSettings settings)
    : settings_(settings), recogniser_(settings_), core_(settings_) {
  if (settings_.threaded) {
    trackingThread_ = std::thread([this] { TrackingLoop(); });
    recognitionThread_ = std::thread([this] { RecognitionLoop(); });
  }
}

OpenCvObjectTracker::~OpenCvObjectTracker() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  // Both loops wait on the same condition variable, so both must be woken before the joins.
  // Commands still queued are not run.
  wake_.notify_all();
  if (trackingThread_.joinable()) trackingThread_.join();
  if (recognitionThread_.joinable()) recognitionThread_.join();
}

void OpenCvObjectTracker::LoadTarget(std::shared_ptr<Target> target, TargetCallback done) {
  bool ok = false;
  if (std::dynamic_pointer_cast<FeatureObjectTarget>(target)) {
    // The list is locked for the search and the insertion together, so two loads of the same
    // target at once cannot both add it.
    std::lock_guard lock(mutex_);
    if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) {
      targets_.push_back(target);
      ++targetsVersion_;
      ok = true;
    }
  }
  if (done) callbacks_.Push([target, ok, done = std::move(done)] { done(target, ok); });
}

void OpenCvObjectTracker::UnloadTarget(std::shared_ptr<Target> target, TargetCallback done) {
  bool ok = false;
  {
    std::lock_guard lock(mutex_);
    if (auto it = std::find(targets_.begin(), targets_.end(), target); it != targets_.end()) {
      targets_.erase(it);
      // Makes the next recognition rebuild its index without the object. One already running may
      // still find it, which is why Process filters what it adopts.
      ++targetsVersion_;
      ok = true;
    }
  }
  if (ok) Command([id = target->runtimeId()](ObjectTrackingCore& core) { core.Forget(id); });
  if (done) callbacks_.Push([target, ok, done = std::move(done)] { done(target, ok); });
}

std::vector<std::shared_ptr<Target>> OpenCvObjectTracker::Targets() const {
  std::lock_guard lock(mutex_);
  return targets_;
}

bool OpenCvObjectTracker::Start() {
  running_ = true;
  return true;
}

void OpenCvObjectTracker::Stop() {
  running_ = false;
  // Forgetting may leave losses to report, which Command or the tracking loop publishes without
  // waiting for a frame.
  Command([](ObjectTrackingCore& core) { core.ForgetAll(); });
}

void OpenCvObjectTracker::SetSimultaneousNum(int count) {
  // Counts below 1 become 1, so 0 still allows one object.
  simultaneous_ = std::max(1, count);
  Command(
      [count = simultaneous_.load()](ObjectTrackingCore& core) { core.SetSimultaneousNum(count); });
}

void OpenCvObjectTracker::Command(std::function<void(ObjectTrackingCore&)> command) {
  if (!settings_.threaded) {
    command(core_);
    if (core_.HasPendingLosses()) {
      std::lock_guard lock(mutex_);
      report_.Replace(core_.TakeLosses(lastIndex_, lastTime_));
    }
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Queued for the tracking thread, which alone touches core_ in threaded mode, so core_ needs
    // no lock.
    commands_.push_back(std::move(command));
  }
  wake_.notify_all();
}

void OpenCvObjectTracker::ApplyCommands() {
  std::vector<std::function<void(ObjectTrackingCore&)>> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(commands_);
  }
  for (auto& command : due) command(core_);
}

void OpenCvObjectTracker::SubmitFrame(std::shared_ptr<const CameraFrame> frame) {
  // Frames are ignored until Start is called, and so are null ones and those without pixels.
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

std::optional<TrackerResult> OpenCvObjectTracker::Poll() {
  // Callbacks run with mutex_ free, so they may load or unload targets themselves.
  callbacks_.RunAll();
  std::lock_guard lock(mutex_);
  return report_.Take();
}

void OpenCvObjectTracker::Process(const std::shared_ptr<const CameraFrame>& picture) {
  const CameraFrame& frame = *picture;
  const cv::Mat rgb(frame.height, frame.width, CV_8UC3,
                    const_cast<std::uint8_t*>(frame.rgb.data()));
  cv::Mat grey;
  // Writes to a new buffer for each frame, so a job or recognition can go on sharing this grey
  // picture while later frames are converted.
  cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);

  std::vector<ObjectRecognition> adopted;
  {
    std::lock_guard lock(mutex_);
    adopted.swap(recognitions_);
  }
  for (ObjectRecognition& r : adopted) {
    // A recognition may finish after its object was unloaded.
    std::erase_if(r.detections, [&](const ObjectDetection& d) {
      // Held for one look-up at a time and released before Adopt, so other callers wait only
      // briefly.
      std::lock_guard lock(mutex_);
      return std::none_of(targets_.begin(), targets_.end(),
                          [&](const auto& t) { return t.get() == d.target.get(); });
    });
    core_.Adopt(std::move(r));
  }
  // Inline, recognition comes before Track, so an object recognised in this frame can be in this
  // frame's report.
  if (!settings_.threaded && core_.WantsRecognition())
    core_.Adopt(RunRecognition(
        {.grey = grey, .camera = frame.intrinsics, .skip = core_.NotDueForRecognition()}));
  TrackerResult result = core_.Track(frame, grey);
  result.frame = picture;  // the picture to draw behind the content placed from this report
  {
    std::lock_guard lock(mutex_);
    report_.Replace(std::move(result));
    // Kept for losses that arise between frames, which are reported with the index and time of the
    // last frame tracked.
    lastIndex_ = frame.index;
    lastTime_ = frame.timestamp;
  }
  if (!settings_.threaded || !core_.WantsRecognition()) return;
  {
    std::lock_guard lock(mutex_);
    if (recognising_) return;
    // Overwrites a job not yet picked up, so the recognition thread starts on the newest frame
    // offered.
    job_ = RecognitionJob{
        .grey = grey, .camera = frame.intrinsics, .skip = core_.NotDueForRecognition()};
  }
  wake_.notify_all();
}

ObjectRecognition OpenCvObjectTracker::RunRecognition(const RecognitionJob& job) {
  std::vector<std::shared_ptr<FeatureObjectTarget>> targets;
  std::uint64_t version = 0;
  {
    std::lock_guard lock(mutex_);
    // Version and targets are read under one lock, while the index is built outside it so that
    // loading and polling are not held up.
    version = targetsVersion_;
    if (version != indexVersion_)
      for (const auto& t : targets_)
        targets.push_back(std::static_pointer_cast<FeatureObjectTarget>(t));
  }
  if (version != indexVersion_) {
    // index_ and indexVersion_ are used by one thread, the recognition thread or the inline
    // caller, so they need no lock.
    index_ = std::make_shared<const ObjectIndex>(std::move(targets));
    indexVersion_ = version;
  }
  return {.grey = job.grey,
          .detections = recogniser_.Recognise(*index_, job.grey, job.camera, job.skip)};
}

void OpenCvObjectTracker::TrackingLoop() {
  for (;;) {
    std::shared_ptr<const CameraFrame> frame;
    {
      std::unique_lock lock(mutex_);
      // Commands wake the loop as well as frames, so an unload takes effect even when no pictures
      // arrive.
      wake_.wait(lock, [&] { return quit_ || nextFrame_ || !commands_.empty(); });
      if (quit_) return;
      frame = std::exchange(nextFrame_, nullptr);
    }
    ApplyCommands();
    if (frame && running_) {
      Process(frame);
    } else if (core_.HasPendingLosses()) {
      std::lock_guard lock(mutex_);
      report_.Replace(core_.TakeLosses(lastIndex_, lastTime_));
    }
  }
}

void OpenCvObjectTracker::RecognitionLoop() {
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
    ObjectRecognition found = RunRecognition(job);
    {
      std::lock_guard lock(mutex_);
      // Empty recognitions are not queued, as they hold nothing to adopt.
      if (!found.detections.empty()) recognitions_.push_back(std::move(found));
      recognising_ = false;
    }
  }
}

}  // namespace platform
