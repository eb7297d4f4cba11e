#include "guide/toast_guide_element.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "guide/guide_manager.h"
#include "platform/log.h"

void ToastGuideElement::Show() {
  if (status == ElementStatus::Shown || status == ElementStatus::Disabled) return;
  const engine::Ref<GuideElement> alive(this);
  if (!CanHideLowerPriorityElements() || !alive) return;
  GuideElement::Show();
}

bool ToastGuideElement::CanHideLowerPriorityElements() {
  GuideManager* manager = GuideManager::Instance();
  if (!manager) return true;
  // A manager that was first asked while its scene was still being built collected no elements;
  // the walk needs the scene's elements, this one among them.
  if (std::find(manager->guideObjects.begin(), manager->guideObjects.end(),
                engine::Ref<GuideElement>(this)) == manager->guideObjects.end())
    manager->PopulateGuideElementsList();
  // Hiding an entry may destroy it (temporary toasts) and so change the list being walked.
  const std::vector<engine::Ref<GuideElement>> entries = manager->guideObjects;
  for (const engine::Ref<GuideElement>& entry : entries) {
    GuideElement* other = entry.get();
    if (!other || other == this || other->status != ElementStatus::Shown) continue;
    if (priority <= other->priority) {
      platform::Log::Info("The toastElement: " + name() +
                          "has lower or equal prio than another SHOWING" + other->name() + " (" +
                          (other->IsTemporaryToast() ? "TempToastGuideElement" : "GuideElement") +
                          ")");
      return false;
    }
    GuideManager::TriggerEvent(other->EventToHide());
  }
  return true;
}
