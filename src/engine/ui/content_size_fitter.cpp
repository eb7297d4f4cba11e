/*
 * Resizes its own element along one axis to the size read through LayoutUtility, and leaves an
 * unconstrained axis alone.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_utility.h"

namespace engine {

void ContentSizeFitter::SetLayout(RectAxis axis) {
  const FitMode fit = fit_[Index(axis)];
  if (fit == FitMode::Unconstrained) return;
  RectTransform& rect = RectTransform::Of(gameObject());
  const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                             : LayoutUtility::GetPreferredSize(rect, axis);
  // Written only on a difference, so a settled element is not touched again.
  if (rect.rect().size()[Index(axis)] != size) rect.SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine
