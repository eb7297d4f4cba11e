/*
 * Drives the alpha of a text from the drawn alpha of the image above it. Update checks that image
 * on each active frame and decides which routine runs: the blink while the image is visible,
 * FollowParent once it starts to fade, none when it is gone. The routines write through SetAlpha,
 * so textColor holds the current alpha and tells Transition which way to go next.
 */
#include "guide/pulse_text.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh_3d.h"
#include "platform/log.h"

// When several text kinds are present, the last one found sets textColor. A parentImage assigned
// earlier is overwritten by the search.
void PulseText::Awake() {
  text_ = GetComponent<engine::Text>();
  richText_ = GetComponent<engine::RichText>();
  textMesh_ = GetComponent<engine::TextMesh3D>();
  if (text_) textColor = text_->color;
  if (richText_) textColor = richText_->color;
  if (textMesh_) textColor = textMesh_->color;
  positiveAlpha = 1;
  Debug("got positive alpha 1");
  parentImage = GetComponentInParent<engine::Image>(true);
}

void PulseText::SetTextColor(const engine::Color& color) {
  textColor = color;
  if (text_) text_->color = color;
  if (richText_) richText_->color = color;
  if (textMesh_) textMesh_->color = color;
}

void PulseText::SetAlpha(float alpha) {
  engine::Color color = textColor;
  color.a = alpha;
  SetTextColor(color);
}

void PulseText::Update() {
  const engine::Image* image = parentImage.get();
  // An object switched off earlier in this frame's pass gets no new routines.
  if (!image || !gameObject().activeInHierarchy()) return;
  // A panel faded by its canvas group fades the image as drawn.
  const float alpha = image->colorAsDrawn().a;
  if (alpha > 0 && !pulseStarted_) {
    Debug("waitforpulse triggered. positive alpha is " + std::to_string(positiveAlpha));
    pulseStarted_ = true;
    StartCoroutine(WaitForPulse());
  } else if (alpha > 0) {
    if (previousImageAlpha > alpha) {
      // The blink must stop first, or its transition and FollowParent would both write the alpha.
      StopAllCoroutines();
      StartCoroutine(FollowParent());
    } else {
      previousImageAlpha = alpha;
    }
  } else if (pulseStarted_) {
    StopAllCoroutines();
    // Clearing the flag lets the blink start again when the image returns.
    pulseStarted_ = false;
    Debug("setting zero");
    SetAlpha(0);
  }
}

engine::Routine PulseText::WaitForPulse() {
  co_await engine::WaitForSeconds(0.5);
  Debug("pulse triggered");
  co_await engine::Run(Pulse());
}

// Stays, turns, stays, turns... until the routines are stopped.
engine::Routine PulseText::Pulse() {
  while (true) {
    co_await engine::WaitForSeconds(pulseDuration);
    Debug("transition triggered");
    co_await engine::Run(Transition());
    Debug("pulse triggered");
  }
}

engine::Routine PulseText::Transition() {
  // The direction comes from the alpha left by the last write: at 0 or less the text fades in,
  // otherwise out.
  const bool fadeIn = textColor.a <= 0;
  const float from = fadeIn ? 0 : positiveAlpha;
  const float to = fadeIn ? positiveAlpha : 0;
  float remaining = pulseTransition;
  while (remaining > 0) {
    remaining -= static_cast<float>(engine().time().deltaTime());
    // With pulseTransition 0.2 and a first frame of 0.05 seconds, 0.15 remains, the fraction is
    // 0.25 and a fade-out from 1 writes 0.75.
    const float fraction =
        pulseTransition > 0 ? std::clamp(1 - remaining / pulseTransition, 0.f, 1.f) : 1.f;
    const float alpha = from + (to - from) * fraction;
    SetAlpha(alpha);
    Debug(std::to_string(alpha));
    co_await engine::NextFrame();
  }
  // With a transition time of 0 the loop is skipped and this is the only write, so the text
  // switches at once.
  SetAlpha(to);
}

engine::Routine PulseText::FollowParent() {
  Debug("Started FollowParent");
  while (parentImage && parentImage->colorAsDrawn().a > 0) {
    SetAlpha(parentImage->colorAsDrawn().a);
    co_await engine::NextFrame();
  }
  SetAlpha(0);
}

void PulseText::Debug(const std::string& line) const {
  if (debug) platform::Log::Info(line);
}
