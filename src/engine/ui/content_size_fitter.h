#pragma once

#include "engine/ui/layout_component.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own element to the minimum or preferred size its layout sources report (its text,
// image or layout group), per axis.
class ContentSizeFitter : public LayoutComponent, public LayoutController {
 public:
  FitMode horizontalFit() const { return fit_[0]; }
  void SetHorizontalFit(FitMode value) { Change(fit_[0], value); }
  FitMode verticalFit() const { return fit_[1]; }
  void SetVerticalFit(FitMode value) { Change(fit_[1], value); }

  void SetLayout(RectAxis axis) override;
  bool controlsSelf() const override { return true; }

 private:
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine
