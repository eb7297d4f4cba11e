/*
 * Plays back a timeline through the tracker interface, so found, tracked and lost states follow
 * from frame index and timestamp instead of pixels. SubmitFrame works out the tracked set at once
 * and compares it with the previous one; the differences wait in the pending lists until Report
 * moves them into a result. Poll hands that result out after running the queued load and unload
 * callbacks. Frames count only between Start and Stop, while targets can be loaded or unloaded in
 * either state.
 */
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/callback_queue.h"
#include "backends/tracking/scripted_timeline.h"
#include "backends/tracking/unpolled_report.h"
#include "platform/tracking/tracker.h"

namespace platform {

// Reports what a timeline says instead of looking at the pictures: each submitted frame is
// matched against the keys of the loaded targets (by name), inline, so the report on a frame is
// ready at the next Poll. `OwnTarget` is the target class this tracker accepts.
template <class Base, class OwnTarget>
class ScriptedTracker : public Base {
 public:
  // `keys` are the timeline's keys by target name (images or objects); the map must outlive the
  // tracker.
  explicit ScriptedTracker(const std::map<std::string, std::vector<ScriptedKey>>& keys)
      : keys_(keys) {}

  void LoadTarget(std::shared_ptr<Target> target, TargetCallback done) override {
    // The cast yields null for a null target as well as for one of another class, so the
    // dereference after it is reached only with a real target. A target already loaded is refused
    // too.
    const bool ok = dynamic_cast<OwnTarget*>(target.get()) != nullptr && !IsLoaded(*target);
    if (ok) targets_.push_back(target);
    Finish(std::move(target), ok, std::move(done));
  }

  void UnloadTarget(std::shared_ptr<Target> target, TargetCallback done) override {
    const bool ok = target && IsLoaded(*target);
    if (ok) {
      std::erase(targets_, target);
      // A tracked target leaves both lists at once, but its loss is announced with the next
      // report, from SubmitFrame or Stop.
      if (std::erase(tracked_, target) > 0) pendingLost_.push_back(target);
    }
    Finish(std::move(target), ok, std::move(done));
  }

  std::vector<std::shared_ptr<Target>> Targets() const override { return targets_; }

  bool Start() override {
    running_ = true;
    return true;
  }
  void Stop() override {
    running_ = false;
    for (auto& target : tracked_) pendingLost_.push_back(target);
    tracked_.clear();
    // Losses get a report of their own here, under the last submitted frame, since no further
    // frame is accepted until Start.
    if (!pendingLost_.empty()) report_.Replace(Report(lastFrame_, {}));
  }
  bool IsRunning() const override { return running_; }

  int SimultaneousNum() const override { return simultaneous_; }
  void SetSimultaneousNum(int count) override { simultaneous_ = std::max(1, count); }

  void SubmitFrame(std::shared_ptr<const CameraFrame> frame) override {
    if (!running_ || !frame) return;
    lastFrame_ = frame;
    std::vector<TargetInstance> instances;
    // Targets already tracked keep their place within the limit; new ones fill what is left.
    std::vector<std::shared_ptr<Target>> order = tracked_;
    for (auto& target : targets_)
      if (std::find(order.begin(), order.end(), target) == order.end()) order.push_back(target);
    for (auto& target : order) {
      // When the limit drops from 3 to 1, the first tracked target that still has a pose stays and
      // the other two are reported lost.
      if (static_cast<int>(instances.size()) >= simultaneous_) break;
      const auto keys = keys_.find(target->name());
      if (keys == keys_.end()) continue;
      if (auto pose = ScriptedTimeline::StateAt(keys->second, frame->index, frame->timestamp))
        instances.push_back({.status = TargetStatus::Tracked, .target = target, .pose = *pose});
    }
    std::vector<std::shared_ptr<Target>> now;
    for (auto& instance : instances) now.push_back(instance.target);
    // Both comparisons need the previous set, so tracked_ is replaced only after them. A target
    // that a new key merely moves is in both sets and raises neither event.
    for (auto& target : tracked_)
      if (std::find(now.begin(), now.end(), target) == now.end()) pendingLost_.push_back(target);
    for (auto& target : now)
      if (std::find(tracked_.begin(), tracked_.end(), target) == tracked_.end())
        pendingFound_.push_back(target);
    tracked_ = std::move(now);
    report_.Replace(Report(frame, std::move(instances)));
  }

  std::optional<TrackerResult> Poll() override {
    // Callbacks run first, so a report made by one of them, say through Stop, can be taken by this
    // same call.
    callbacks_.RunAll();
    return report_.Take();
  }

 private:
  bool IsLoaded(const Target& target) const {
    return std::any_of(targets_.begin(), targets_.end(),
                       [&](const auto& t) { return t.get() == &target; });
  }
  void Finish(std::shared_ptr<Target> target, bool ok, TargetCallback done) {
    if (done)
      callbacks_.Push(
          [target = std::move(target), ok, done = std::move(done)] { done(target, ok); });
  }
  TrackerResult Report(const std::shared_ptr<const CameraFrame>& frame,
                       std::vector<TargetInstance> instances) {
    TrackerResult result{.kind = this->kind(),
                         .frameIndex = frame ? frame->index : -1,
                         .timestamp = frame ? frame->timestamp : 0,
                         .frame = frame,
                         .instances = std::move(instances)};
    // Exchanging leaves the pending lists empty, so an event enters one report only.
    result.found = std::exchange(pendingFound_, {});
    result.lost = std::exchange(pendingLost_, {});
    return result;
  }

  const std::map<std::string, std::vector<ScriptedKey>>& keys_;
  std::vector<std::shared_ptr<Target>> targets_;
  std::vector<std::shared_ptr<Target>> tracked_;
  std::vector<std::shared_ptr<Target>> pendingFound_;
  std::vector<std::shared_ptr<Target>> pendingLost_;
  UnpolledReport report_;
  CallbackQueue callbacks_;
  bool running_ = false;
  int simultaneous_ = 1;
  std::shared_ptr<const CameraFrame> lastFrame_;
};

}  // namespace platform
