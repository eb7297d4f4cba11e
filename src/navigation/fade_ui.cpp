/*
 * Fades UI parts by starting alpha tweens and switches their touch flags at the same moment. Start
 * caches the parts on this object, and FadeInThis and FadeOutThis hand those that exist to the
 * overloads taking a duration. The forms taking a reference skip an empty one and use fadeTime. No
 * call waits for its tween to end.
 */
#include "navigation/fade_ui.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

void FadeUi::Start() {
  // Replaces whatever these fields held before; a part the object lacks is skipped by later fades.
  thisImage = GetComponent<engine::Image>();
  thisCanvasGroup = GetComponent<engine::CanvasGroup>();
  thisText = GetComponent<engine::Text>();
}

void FadeUi::FadeInThis() {
  // The parts are not alternatives: an object with several of them fades them all together.
  if (thisImage) FadeIn(*thisImage, fadeTime);
  if (thisCanvasGroup) FadeIn(*thisCanvasGroup, fadeTime);
  if (thisText) FadeIn(*thisText, fadeTime);
}

void FadeUi::FadeOutThis() {
  if (thisImage) FadeOut(*thisImage, fadeTime);
  if (thisCanvasGroup) FadeOut(*thisCanvasGroup, fadeTime);
  if (thisText) FadeOut(*thisText, fadeTime);
}

void FadeUi::FadeIn(engine::Image& image, float duration) {
  image.raycastTarget = true;
  engine::TweenAlpha(image, 1, duration);
}

void FadeUi::FadeOut(engine::Image& image, float duration) {
  image.raycastTarget = false;
  // Only the alpha changes here; the object is neither deactivated nor destroyed.
  engine::TweenAlpha(image, 0, duration);
}

void FadeUi::FadeIn(engine::CanvasGroup& group, float duration) {
  // FadeOut clears both flags, so both are set again, or the group would return visible but
  // unusable.
  group.blocksRaycasts = true;
  group.interactable = true;
  engine::TweenAlpha(group, 1, duration);
}

void FadeUi::FadeOut(engine::CanvasGroup& group, float duration) {
  group.blocksRaycasts = false;
  group.interactable = false;
  engine::TweenAlpha(group, 0, duration);
}

void FadeUi::FadeIn(engine::Text& text, float duration) {
  text.raycastTarget = true;
  engine::TweenAlpha(text, 1, duration);
}

void FadeUi::FadeOut(engine::Text& text, float duration) {
  text.raycastTarget = false;
  engine::TweenAlpha(text, 0, duration);
}

void FadeUi::FadeInImage(engine::Ref<engine::Image> image) {
  if (image) FadeIn(*image, fadeTime);
}
void FadeUi::FadeOutImage(engine::Ref<engine::Image> image) {
  if (image) FadeOut(*image, fadeTime);
}
void FadeUi::FadeInCanvasGroup(engine::Ref<engine::CanvasGroup> group) {
  if (group) FadeIn(*group, fadeTime);
}
void FadeUi::FadeOutCanvasGroup(engine::Ref<engine::CanvasGroup> group) {
  if (group) FadeOut(*group, fadeTime);
}
void FadeUi::FadeInText(engine::Ref<engine::Text> text) {
  if (text) FadeIn(*text, fadeTime);
}
void FadeUi::FadeOutText(engine::Ref<engine::Text> text) {
  if (text) FadeOut(*text, fadeTime);
}
