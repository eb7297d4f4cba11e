#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/tracking/camera_frame.h"
#include "platform/tracking/target.h"
#include "platform/tracking/tracker_result.h"

namespace platform {

// Called on the main thread, from Poll(), with the target and whether the operation succeeded.
using TargetCallback = std::function<void(std::shared_ptr<Target> target, bool success)>;

// Recognises and follows targets in camera frames. All calls are made on the main thread and
// return at once: frames are handed over with SubmitFrame and the work happens on the tracker's
// own threads (or inline, for trackers that are cheap enough); what came of it is collected with
// Poll in the frame loop's poll phase. A stopped tracker ignores frames.
class Tracker {
 public:
  virtual ~Tracker() = default;

  virtual TrackerKind kind() const = 0;

  // Adds or removes a target; the callback runs from a later Poll. Loading a target of the wrong
  // kind, or one made by another tracking library, fails; unloading one that is not loaded fails.
  virtual void LoadTarget(std::shared_ptr<Target> target, TargetCallback done) = 0;
  virtual void UnloadTarget(std::shared_ptr<Target> target, TargetCallback done) = 0;
  // The loaded targets, in load order.
  virtual std::vector<std::shared_ptr<Target>> Targets() const = 0;

  // False when the tracker cannot run (it then stays stopped).
  virtual bool Start() = 0;
  // Every target tracked at this moment is reported lost by the next Poll.
  virtual void Stop() = 0;
  virtual bool IsRunning() const = 0;

  // How many targets are tracked at once (at least 1; 1 by default).
  virtual int SimultaneousNum() const = 0;
  virtual void SetSimultaneousNum(int count) = 0;

  // Hands over the newest camera frame. Never waits for work on earlier frames: a tracker that is
  // still busy keeps only the newest frame it was given.
  virtual void SubmitFrame(std::shared_ptr<const CameraFrame> frame) = 0;
  // Runs the completion callbacks that became due, then returns the report on the newest frame
  // finished since the last call (none when no frame was finished).
  virtual std::optional<TrackerResult> Poll() = 0;
};

// A tracker of printed pictures (image targets).
class ImageTracker : public Tracker {
 public:
  TrackerKind kind() const final { return TrackerKind::Image; }
};

// A tracker of 3D objects (object targets).
class ObjectTracker : public Tracker {
 public:
  TrackerKind kind() const final { return TrackerKind::Object; }
};

}  // namespace platform
