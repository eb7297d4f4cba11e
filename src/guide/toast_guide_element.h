#pragma once

#include "guide/guide_element.h"

// A guide element that competes for the screen: about to show, it hides every shown guide
// element of lower priority, and gives way when a shown one ranks at least as high.
class ToastGuideElement : public GuideElement {
 public:
  void Show() override;
  // Walks the manager's guide objects in order: fires the hide event of each shown element of
  // lower priority; false at the first shown element of equal or higher priority (the elements
  // hidden before it stay hidden).
  bool CanHideLowerPriorityElements();
};
