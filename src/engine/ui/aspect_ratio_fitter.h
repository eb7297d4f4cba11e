#pragma once

#include "engine/ui/layout_component.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

enum class AspectMode {
  None,
  WidthControlsHeight,
  HeightControlsWidth,
  FitInParent,
  EnvelopeParent
};

// Keeps its element at aspectRatio (width / height):
//   WidthControlsHeight  height = width / ratio
//   HeightControlsWidth  width = height * ratio
//   FitInParent          the largest such rectangle inside the parent, centred on its anchors
//   EnvelopeParent       the smallest such rectangle that covers the parent
// The last two stretch the anchors over the parent and zero the anchored position. The fitter
// runs in the vertical layout step, once the widths are known.
class AspectRatioFitter : public LayoutComponent, public LayoutController {
 public:
  AspectMode aspectMode() const { return mode_; }
  void SetAspectMode(AspectMode value) { Change(mode_, value); }
  float aspectRatio() const { return ratio_; }
  // Positive values only; others are logged and ignored.
  void SetAspectRatio(float value);

  void SetLayout(RectAxis axis) override;
  bool controlsSelf() const override { return true; }

 private:
  AspectMode mode_ = AspectMode::None;
  float ratio_ = 1.f;
};

}  // namespace engine
