/*
 * Folds a panel by moving it left by its own width while fading it to zero, and unfolds it by
 * moving it back to x 0 at full opacity.
 */
#include "navigation/slide_panel.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "platform/log.h"

void SlidePanel::Start() {
  rect = GetComponent<engine::RectTransform>();
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!rect || !canvasGroup)
    platform::Log::Error("SlidePanel on " + name() + " needs a RectTransform and a CanvasGroup");
  if (startFolded) Fold(0);
}

void SlidePanel::ToggleSlide() {
  isSliding = true;
  if (folded) {
    Unfold(slideSpeed);
  } else {
    Fold(slideSpeed);
  }
}

// Only the position tween clears isSliding when it completes; the fade runs beside it with the
// same speed value.
void SlidePanel::Slide(float x, float alpha, float speed) {
  if (!rect || !canvasGroup) return;
  engine::TweenAnchoredPositionX(*rect, x, speed)->OnComplete([this] { SlidingComplete(); });
  engine::TweenAlpha(*canvasGroup, alpha, speed);
}

void SlidePanel::Fold(float speed) {
  if (canvasGroup) {
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
  }
  folded = true;
  // The width is read at each fold: a panel 300 wide goes to x -300, and a resize changes the next
  // fold's target.
  if (rect) Slide(-rect->rect().width, 0, speed);
}

void SlidePanel::Unfold(float speed) {
  if (canvasGroup) {
    canvasGroup->interactable = true;
    canvasGroup->blocksRaycasts = true;
  }
  folded = false;
  Slide(0, 1, speed);
}

void SlidePanel::OrientationReset() {
  if (!rect) return;
  rect->SetAnchoredPosition({-rect->rect().width, rect->anchoredPosition().y});
}
