/*
 * Lays tweens and callbacks out on one time line and plays them by position. Adopt checks a tween
 * and marks it as nested, Place records its start and stretches the length, and Render later
 * drives the items whose start has been reached. Items stay in the order they were added, which
 * need not be the order of their starts.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

#include "platform/log.h"

namespace engine {

bool Sequence::Adopt(const std::shared_ptr<Tween>& tween) {
  // Null is tested first, because the later tests dereference the tween.
  const char* problem = !tween                  ? "no tween"
                        : tween.get() == this   ? "the sequence itself"
                        : tween->isInSequence() ? "a tween that is already in a sequence"
                        : !tween->IsActive()    ? "a killed tween"
                                                : nullptr;
  if (problem) {
    platform::Log::Warning(std::string("A sequence cannot take ") + problem);
    return false;
  }
  tween->nested_ = true;
  return true;
}

void Sequence::Place(double start, std::shared_ptr<Tween> tween) {
  lastStart_ = start;
  length_ = std::max(length_, start + tween->delay() + tween->duration());
  items_.push_back(Item{start, std::move(tween), {}});
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
  if (Adopt(tween)) Place(length_, std::move(tween));
  return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
  // Shares the start of the tween placed last: after a 2 s tween without delay is appended at 3, a
  // joined one also starts at 3.
  if (Adopt(tween)) Place(lastStart_, std::move(tween));
  return *this;
}

Sequence& Sequence::Insert(float atTime, std::shared_ptr<Tween> tween) {
  if (Adopt(tween)) Place(std::max(0.f, atTime), std::move(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  length_ += std::max(0.f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  const double shift = std::max(0.f, seconds);
  for (Item& item : items_) item.start += shift;
  lastStart_ += shift;
  length_ += shift;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  return InsertCallback(static_cast<float>(length_), std::move(callback));
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
  const double at = std::max(0.f, atTime);
  length_ = std::max(length_, at);
  items_.push_back(Item{at, nullptr, std::move(callback)});
  return *this;
}

void Sequence::Render(double position) {
  // By index: a callback may add items.
  for (std::size_t i = 0; i < items_.size() && IsActive(); ++i) {
    Item& item = items_[i];
    // Starts are not sorted, so the items after this one still have to be looked at.
    if (item.start > position + kTimeTolerance) continue;
    if (item.tween) {
      if (item.tween->IsActive()) item.tween->Seek(position - item.start);
    } else if (!item.called) {
      // The flag is set and the callback copied before the call, because a callback that adds
      // items may move the vector's storage and leave the item reference dangling.
      item.called = true;
      const auto callback = item.callback;
      if (callback) callback();
    }
  }
}

void Sequence::RewindValues() {
  // Backwards, so that where two tweens drive the same value the one added first resets last and
  // its start value remains.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->tween) {
      if (it->tween->IsActive()) it->tween->ResetToStart(true);
    } else {
      it->called = false;
    }
  }
}

bool Sequence::TargetsAlive() const {
  if (!Tween::TargetsAlive()) return false;
  return std::all_of(items_.begin(), items_.end(),
                     [](const Item& item) { return !item.tween || item.tween->TargetsAlive(); });
}

}  // namespace engine
