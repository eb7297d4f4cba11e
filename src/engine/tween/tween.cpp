/*
 * Keeps a tween's clock and state flags. Advance adds a frame's time and passes the sum to Seek,
 * which waits out the delay, calls Begin the first time, then Render, and Finish at the end.
 * Complete takes the same route by seeking to the last moment. Rewind and Restart share
 * ResetToStart, and neither acts on a killed tween.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <utility>

namespace engine {
Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.f, seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  ignoreTimeScale_ = ignore;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  target_.Reset(target);
  hasTarget_ = target != nullptr;
  return *this;
}

bool Tween::TargetsAlive() const { return !hasTarget_ || target_; }

bool Tween::TargetDestroyed() {
  if (killed_) return false;
  if (TargetsAlive()) return false;
  killed_ = true;
  return true;
}

void Tween::Play() {
  if (!killed_ && !complete_) playing_ = true;
}

void Tween::Pause() { playing_ = false; }

void Tween::ResetToStart(bool includeDelay) {
  complete_ = false;
  // Without the delay the clock starts at delay_, so the next Seek finds position 0 or more and
  // renders at once.
  elapsed_ = includeDelay ? 0.0 : delay_;
  if (started_) RewindValues();
}

void Tween::Rewind(bool includeDelay) {
  if (killed_ || TargetDestroyed()) return;
  playing_ = false;
  ResetToStart(includeDelay);
}

void Tween::Restart(bool includeDelay) {
  if (killed_ || TargetDestroyed()) return;
  ResetToStart(includeDelay);
  playing_ = true;
}

void Tween::Complete() {
  if (killed_ || TargetDestroyed() || complete_) return;
  Seek(delay_ + duration());
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  // Must come before killed_ is set, because Complete returns early on a killed tween.
  if (complete) Complete();
  killed_ = true;
}

void Tween::Advance(double deltaTime) {
  if (killed_ || TargetDestroyed() || !playing_ || complete_) return;
  Seek(elapsed_ + deltaTime);
}

void Tween::Seek(double time) {
  if (complete_) return;
  elapsed_ = std::max(0.0, time);
  // With a delay of 0.5, a step from 0.4 to 0.6 gives position 0.1, so time past the delay isn't
  // lost.
  const double position = elapsed_ - delay_;
  if (position < 0.0) return;
  if (!started_) {
    started_ = true;
    Begin();
  }
  const double length = duration();
  if (position >= length - kTimeTolerance) {
    Render(length);
    Finish();
  } else {
    Render(position);
  }
}

void Tween::Finish() {
  complete_ = true;
  playing_ = false;
  // The callback may restart or kill this tween; keep it alive and look at the state afterwards.
  const auto self = weak_from_this().lock();
  if (onComplete_) {
    // A copy, so the callback can replace onComplete_ while it runs.
    const auto callback = onComplete_;
    callback();
  }
  // A restart from the callback has cleared complete_, which spares the tween here.
  if (autoKill_ && complete_ && !nested_) killed_ = true;
}

}  // namespace engine
