/*
 * Plays the ring's grow-and-fade from one sequence per kind, built on first use and restarted from
 * then on. DoEffect sets the tint and calls Build only when that kind has no sequence yet.
 */
#include "capture/record_button_effect.h"

#include "engine/tween/tweens.h"
#include "platform/log.h"

void RecordButtonEffect::Awake() {
  buttonImage = GetComponent<engine::Image>();
  buttonTransform = GetComponent<engine::RectTransform>();
}

std::shared_ptr<engine::Sequence> RecordButtonEffect::Build() {
  auto sequence = engine::MakeSequence(engine());
  sequence->Append(engine::TweenAlpha(*buttonImage, 0, effectTime));
  // The rectangle scales with its object's transform.
  sequence->Join(
      engine::TweenLocalScale(buttonTransform->transform(), scaleMultiplier, effectTime));
  // Prepending shifts both tweens together: with the defaults they run from 0.1 s to 1.1 s.
  sequence->PrependInterval(delay);
  // A sequence killed at its end could not be restarted by the next DoEffect.
  sequence->SetAutoKill(false);
  return sequence;
}

void RecordButtonEffect::DoEffect(bool photo) {
  if (!buttonImage || !buttonTransform) {
    platform::Log::Error("RecordButtonEffect: needs an image and a rect transform on its object");
    return;
  }
  buttonImage->color = photo ? photoColor : videoColor;
  auto& sequence = photo ? photoSeq : videoSeq;
  if (!sequence) sequence = Build();
  sequence->Restart(true);
}
