#pragma once

#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

class Sequence;
class TweenSystem;

// A value animated over time. A tween plays from the moment it is made: the TweenSystem advances
// it at every AfterUpdate phase by the frame time (or the unscaled frame time), starting with the
// frame in which it was made (made inside an AfterUpdate callback: the next frame). It waits
// `delay` seconds, takes its start value from the target at that moment, and reaches its end value
// `duration` seconds later (time carried past the delay counts towards the tween). On reaching the
// end it calls OnComplete once, then is killed, unless SetAutoKill(false) keeps it for Rewind,
// Restart and replay.
//
// A tween with a target object is killed silently (no callback, no further writes) once that
// object is destroyed. A killed tween stays a valid object for whoever holds it, but does nothing.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  Tween& SetDelay(float seconds);
  // OutQuad unless set.
  Tween& SetEase(Ease ease);
  Tween& SetAutoKill(bool autoKill);
  // Advance by the unscaled frame time, unaffected by the time scale.
  Tween& SetIgnoreTimeScale(bool ignore);
  // Replaces the completion callback.
  Tween& OnComplete(std::function<void()> callback);
  // Ties the tween's life to an object (the factories set the animated component).
  Tween& SetTarget(Object* target);

  // The object the tween is tied to, if it is still there.
  const Object* target() const { return target_.get(); }
  float delay() const { return delay_; }
  Ease ease() const { return ease_; }
  bool autoKill() const { return autoKill_; }
  bool ignoresTimeScale() const { return ignoreTimeScale_; }
  // Seconds from the start value to the end value (delay excluded).
  virtual double duration() const = 0;
  // Seconds since the tween (re)started, delay included.
  double elapsed() const { return elapsed_; }

  // Not killed.
  bool IsActive() const { return !killed_; }
  // Driven by a sequence rather than by the TweenSystem.
  bool isInSequence() const { return nested_; }
  bool IsPlaying() const { return IsActive() && playing_; }
  bool IsComplete() const { return complete_; }

  // Resumes a paused tween; a completed tween stays complete (Restart it instead).
  void Play();
  void Pause();
  // Back to the start values (before the delay, unless `includeDelay` is false), paused.
  void Rewind(bool includeDelay = true);
  // Rewind and play.
  void Restart(bool includeDelay = true);
  // Jumps to the end values and completes (OnComplete runs if it has not for this play).
  void Complete();
  // Stops the tween for good, at its current values (or its end values with `complete`).
  void Kill(bool complete = false);

  // TweenSystem only: one frame's step. Sequences drive the tweens in them instead.
  void Advance(double deltaTime);

 protected:
  // Frame times add up with rounding errors; a playhead this close to a point has reached it.
  static constexpr double kTimeTolerance = 1e-6;

  Tween() = default;

  // The first time the delay has passed: read start values.
  virtual void Begin() = 0;
  // Values at `position` seconds into the tween (0..duration).
  virtual void Render(double position) = 0;
  // Puts the start values back (only called after Begin).
  virtual void RewindValues() = 0;
  virtual bool TargetsAlive() const;

 private:
  friend class Sequence;

  // True when a target is gone; the tween is then killed at once.
  bool TargetDestroyed();
  // Moves to `time` seconds after the start, delay included; may complete the tween.
  void Seek(double time);
  void ResetToStart(bool includeDelay);
  void Finish();

  float delay_ = 0.f;
  Ease ease_ = Ease::OutQuad;
  bool autoKill_ = true;
  bool ignoreTimeScale_ = false;
  std::function<void()> onComplete_;
  Ref<Object> target_;
  bool hasTarget_ = false;

  double elapsed_ = 0.0;
  bool started_ = false;
  bool playing_ = true;
  bool complete_ = false;
  bool killed_ = false;
  bool nested_ = false;
};

}  // namespace engine
