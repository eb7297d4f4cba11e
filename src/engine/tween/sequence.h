#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

// Tweens and callbacks on one timeline, played as one tween. A tween placed in a sequence leaves
// the TweenSystem's own list; the sequence drives it, so its delay becomes part of its span and
// its auto-kill no longer applies. Tweens reached by the playhead begin then (taking their start
// values from what earlier items left), and each completes (with its OnComplete) when the playhead
// passes its end; callbacks run once per play when the playhead reaches them. Rewinding puts the
// items back in reverse order, so every value returns to what it was before the first play.
// The sequence's own ease is not applied to its items. If the target of any tween in it is
// destroyed, the whole sequence is killed silently.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence& Append(std::shared_ptr<Tween> tween);
  // Starting together with the item appended, joined or inserted last.
  Sequence& Join(std::shared_ptr<Tween> tween);
  Sequence& Insert(float atTime, std::shared_ptr<Tween> tween);
  Sequence& AppendInterval(float seconds);
  // Shifts everything already placed later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atTime, std::function<void()> callback);

  double duration() const override { return length_; }

 protected:
  void Begin() override {}
  void Render(double position) override;
  void RewindValues() override;
  bool TargetsAlive() const override;

 private:
  struct Item {
    double start;
    std::shared_ptr<Tween> tween;  // or a callback
    std::function<void()> callback;
    bool called = false;
  };
  // Takes the tween out of independent play; false (logged) when it cannot be placed.
  bool Adopt(const std::shared_ptr<Tween>& tween);
  void Place(double start, std::shared_ptr<Tween> tween);

  std::vector<Item> items_;
  double length_ = 0.0;
  double lastStart_ = 0.0;
};

}  // namespace engine
