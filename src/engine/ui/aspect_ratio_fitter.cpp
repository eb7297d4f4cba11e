/*
 * Sizes an element from its aspect ratio during the vertical layout step. Two modes derive one
 * side from the other; the other two stretch the element over its parent and correct one axis
 * through the size delta.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include <string>

#include "platform/log.h"

namespace engine {

void AspectRatioFitter::SetAspectRatio(float value) {
  // Written as a negation so that NaN is refused too; zero would break the divisions by ratio_.
  if (!(value > 0.f)) {
    platform::Log::Warning("Aspect ratio fitter on '" + name() + "' ignores the ratio " +
                           std::to_string(value));
    return;
  }
  Change(ratio_, value);
}

void AspectRatioFitter::SetLayout(RectAxis axis) {
  if (axis != RectAxis::Vertical || mode_ == AspectMode::None) return;
  RectTransform& rect = RectTransform::Of(gameObject());
  switch (mode_) {
    case AspectMode::WidthControlsHeight:
      rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, rect.rect().width / ratio_);
      return;
    case AspectMode::HeightControlsWidth:
      rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, rect.rect().height * ratio_);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      const RectTransform* parent = rect.parentRectTransform();
      const Vector2 parentSize = parent ? parent->rect().size() : Vector2::zero();
      rect.SetAnchorMin(Vector2::zero());
      rect.SetAnchorMax(Vector2::one());
      rect.SetAnchoredPosition(Vector2::zero());
      // The parent is wider than the ratio: fitting is bound by the height, enveloping by the
      // width.
      const bool parentWider = parentSize.y * ratio_ < parentSize.x;
      Vector2 delta = Vector2::zero();
      // With stretched anchors the size delta is added to the parent's size. For a 200 by 100
      // parent and ratio 1, fitting sets delta.x to -100, giving 100 by 100; enveloping sets
      // delta.y to 100, giving 200 by 200.
      if (parentWider == (mode_ == AspectMode::FitInParent)) {
        delta.x = parentSize.y * ratio_ - parentSize.x;
      } else {
        delta.y = parentSize.x / ratio_ - parentSize.y;
      }
      rect.SetSizeDelta(delta);
      return;
    }
    case AspectMode::None:
      return;
  }
}

}  // namespace engine
