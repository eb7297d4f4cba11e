/*
 * Gathers the orientation elements once in Awake and passes each orientation call on to all of
 * them that still exist; elements created later are not included until Awake's search is repeated.
 */
#include "orientation/ui_orientation_manager.h"

#include "engine/engine.h"
#include "orientation/ui_orientation_element.h"

void UIOrientationManager::Awake() {
  uIOrientationElements.clear();
  for (UIOrientationElement* element : engine().FindObjectsOfType<UIOrientationElement>(true))
    uIOrientationElements.emplace_back(element);
}

// Elements destroyed since the search are skipped.
template <class Turn>
void UIOrientationManager::ForEachElement(Turn&& turn) {
  for (auto& element : uIOrientationElements)
    if (element) turn(*element);
}

void UIOrientationManager::Portrait() {
  ForEachElement([](UIOrientationElement& e) { e.Portrait(); });
}
void UIOrientationManager::LandscapeLeft() {
  ForEachElement([](UIOrientationElement& e) { e.LandscapeLeft(); });
}
void UIOrientationManager::LandscapeRight() {
  ForEachElement([](UIOrientationElement& e) { e.LandscapeRight(); });
}
