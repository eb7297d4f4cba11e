/*
 * Drives a hint panel's opacity and input blocking from two guide events. Awake records the shown
 * opacity and hides the panel, OnEnable subscribes Show and Hide, and Hide fades through a
 * coroutine or, on an inactive object, in one step. status tells Hide whether there is anything to
 * fade, and alreadyShown decides whether Show opens the panel or only sends the hide event.
 */
#include "guide/guide_element.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "guide/guide_manager.h"
#include "platform/log.h"

void GuideElement::Awake() {
  canvasGroupToHide = GetComponent<engine::CanvasGroup>();
  if (engine::CanvasGroup* group = canvasGroupToHide.get()) {
    // Must be read before StartFade below sets the group to 0, or Show would later restore an
    // opacity of 0.
    canvasGroupToHideAlpha = group->alpha();
  } else {
    platform::Log::Error("GuideElement on " + name() + " needs a CanvasGroup on its object");
  }
  if (showOnlyOnce) ReadShowCount();
  status = ElementStatus::Hidden;
  StartFade(0);
}

void GuideElement::OnEnable() {
  GuideManager::StartListening(eventToShow, GuideListener(this, &GuideElement::Show), &gameObject(),
                               priority);
  GuideManager::StartListening(eventToHide, GuideListener(this, &GuideElement::Hide), &gameObject(),
                               priority);
  if (GuideManager::DebugEventsOn()) {
    platform::Log::Info(name() + " listening on " + eventToShow + " to show");
    platform::Log::Info(name() + " listening on " + eventToHide + " to hide");
  }
}

void GuideElement::OnDisable() {
  // A freshly built listener is enough here, since removal goes by equality, not identity.
  GuideManager::StopListening(eventToShow, GuideListener(this, &GuideElement::Show));
  GuideManager::StopListening(eventToHide, GuideListener(this, &GuideElement::Hide));
  if (GuideManager::DebugEventsOn()) {
    platform::Log::Info(name() + " stopped listening on " + eventToShow + " to show");
    platform::Log::Info(name() + " stopped listening on " + eventToHide + " to hide");
  }
}

void GuideElement::Show() {
  // alreadyShown is loaded from the stored count only for showOnlyOnce elements, in Awake and
  // again in Hide.
  if (alreadyShown < 1) {
    status = ElementStatus::Shown;
    CountGuideElementAsShown();
    showTimeStamp = Now();
    SetPanel(canvasGroupToHideAlpha, true);
  } else {
    // A listener of the hide event may destroy this element at once.
    const engine::Ref<GuideElement> alive(this);
    // The panel stays hidden, yet listeners of the hide event still run as if it had been closed.
    // This element's own Hide returns early if its status is Hidden.
    GuideManager::TriggerEvent(eventToHide);
    if (alive) status = ElementStatus::Disabled;
  }
}

void GuideElement::Hide() {
  // A repeated hide event must not restart the fade, which would make the panel visible again.
  if (status == ElementStatus::Hidden || status == ElementStatus::Disabled) return;
  status = ElementStatus::Hidden;
  if (showOnlyOnce) ReadShowCount();
  hideTimeStamp = Now();
  StartFade(hideAnimationDuration);
}

void GuideElement::HideImmediately() {
  status = ElementStatus::Hidden;
  StartFade(0);
}

// An object switched off cannot run the fade; its panel takes the fade's end state at once.
void GuideElement::StartFade(float duration) {
  if (gameObject().activeInHierarchy()) {
    StartCoroutine(HideAnimation(duration));
  } else {
    HideWithoutAnimation();
  }
}

void GuideElement::HideWithoutAnimation() { SetPanel(0, false); }

engine::Routine GuideElement::HideAnimation(float duration) {
  const float startDuration = duration;
  float remaining = duration;
  // A duration of 0 skips the loop and with it the division by startDuration.
  while (remaining > 0) {
    remaining -= static_cast<float>(engine().time().deltaTime());
    // Half way through a 0.5 second fade from 0.8 the opacity is 0.8 * 0.25 / 0.5 = 0.4. Input
    // passes through from the first step.
    SetPanel(canvasGroupToHideAlpha * remaining / startDuration, false);
    co_await engine::NextFrame();
  }
  // Frame times rarely add up to the duration, so the end value is set outright.
  SetPanel(0, false);
  co_await engine::NextFrame();
}

void GuideElement::CountGuideElementAsShown() {
  if (GuideManager* manager = GuideManager::Instance()) manager->AddGuideElementCounter(*this, 1);
}

// Replaces names missing from the registry with NO_EVENT.
void GuideElement::ValidateEvents() {
  eventToShow = CheckEvent(eventToShow);
  eventToHide = CheckEvent(eventToHide);
}

std::string GuideElement::CheckEvent(const std::string& eventName) const {
  const std::vector<std::string>& registry = GuideManager::TriggerElements();
  if (std::find(registry.begin(), registry.end(), eventName) != registry.end()) return eventName;
  platform::Log::Warning("Trigger Event not defined on " + name());
  return GuideManager::NO_EVENT;
}

void GuideElement::SetPanel(float alpha, bool blocksInput) {
  engine::CanvasGroup* group = canvasGroupToHide.get();
  if (!group) return;
  group->SetAlpha(alpha);
  group->blocksRaycasts = blocksInput;
}

void GuideElement::ReadShowCount() {
  // Without a manager the previous count stands.
  if (const GuideManager* manager = GuideManager::Instance())
    alreadyShown = manager->ShowCount(name());
}

float GuideElement::Now() const { return static_cast<float>(engine().time().time()); }
