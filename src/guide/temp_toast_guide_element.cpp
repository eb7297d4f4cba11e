/*
 * Assembles a short-lived toast on an existing object and removes it when it hides. Build adds the
 * element, then one or two triggers, then calls Listen, which picks event names from those
 * triggers and subscribes Show and Hide to them through GuideManager. Awake colours the images and
 * fills in the texts below the object. Hide undoes the subscriptions and destroys the whole
 * object, so a toast is used for one showing and pointers to it must not be kept beyond that.
 */
#include "guide/temp_toast_guide_element.h"

#include <utility>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "guide/active_state_trigger.h"
#include "guide/call_from_code_trigger.h"
#include "guide/guide_manager.h"
#include "guide/time_delay_trigger.h"
#include "platform/log.h"

namespace {

// The trigger of one kind; a time-delay trigger counts either towards showing or hiding.
BaseTrigger* AddTrigger(engine::GameObject& location, TriggerTypes kind, bool toShow, float delay) {
  switch (kind) {
    case TriggerTypes::TimeDelay: {
      // The conditional yields the member itself, so a single assignment sets either the show or
      // the hide side and leaves the other at its default.
      auto* trigger = location.AddComponent<TimeDelayTrigger>();
      (toShow ? trigger->useDelayToShow : trigger->useDelayToHide) = true;
      (toShow ? trigger->delayToShow : trigger->delayToHide) = delay;
      return trigger;
    }
    // The remaining kinds have no countdown, so the delay is dropped for them.
    case TriggerTypes::CallFromCode:
      return location.AddComponent<CallFromCodeTrigger>();
    case TriggerTypes::ActiveState:
      return location.AddComponent<ActiveStateTrigger>();
    default:
      return nullptr;
  }
}

template <class T>
std::vector<engine::Ref<T>> Collect(const engine::Component& owner) {
  std::vector<engine::Ref<T>> found;
  for (T* c : owner.GetComponentsInChildren<T>(true)) found.emplace_back(c);
  return found;
}

}  // namespace

TempToastGuideElement::TempToastGuideElement(engine::Color color, std::string text,
                                             float hideDuration, int toastPriority)
    : toastColor(color), toastText(std::move(text)) {
  // These two fields belong to the base class, so they cannot go in this constructor's initialiser
  // list.
  hideAnimationDuration = hideDuration;
  priority = toastPriority;
}

void TempToastGuideElement::Awake() {
  // The base class does its own setup before the toast's content is applied.
  GuideElement::Awake();
  imagesToHide = Collect<engine::Image>(*this);
  textsToHide = Collect<engine::Text>(*this);
  richTextsToHide = Collect<engine::RichText>(*this);
  for (auto& image : imagesToHide) image->color = toastColor;
  for (auto& text : textsToHide) text->SetText(toastText);
  for (auto& text : richTextsToHide) text->SetText(toastText);
}

TempToastGuideElement* TempToastGuideElement::Build(engine::GameObject& location,
                                                    engine::Color _toastColor,
                                                    const std::string& _toastText,
                                                    float _hideAnimationDuration, int _priority,
                                                    TriggerTypes showtriggerType, float showDelay,
                                                    TriggerTypes hideTriggerType, float hideDelay) {
  // The check comes before the first AddComponent, so a refused call leaves the object as it was.
  if (showtriggerType == TriggerTypes::Base || hideTriggerType == TriggerTypes::Base) {
    platform::Log::Error("A temporary toast on " + location.name() +
                         " needs show and hide triggers of a buildable kind, not Base");
    return nullptr;
  }
  // Colour and text travel as constructor arguments, so they are already in place whenever Awake
  // reads them.
  auto* toast = location.AddComponent<TempToastGuideElement>(_toastColor, _toastText,
                                                             _hideAnimationDuration, _priority);
  // Two equal kinds share one trigger, whose first event shows and second hides. CallFromCode is
  // the exception and gets a separate component for each side.
  if (showtriggerType == hideTriggerType && showtriggerType != TriggerTypes::CallFromCode) {
    BaseTrigger* both = AddTrigger(location, showtriggerType, true, showDelay);
    // AddTrigger has set only the show side, so the hide delay is added here. For an ActiveState
    // trigger the cast gives null and both delays go unused.
    if (auto* timed = dynamic_cast<TimeDelayTrigger*>(both)) {
      timed->useDelayToHide = true;
      timed->delayToHide = hideDelay;
    }
    toast->showTrigger = both;
    toast->hideTrigger = both;
  } else {
    toast->showTrigger = AddTrigger(location, showtriggerType, true, showDelay);
    toast->hideTrigger = AddTrigger(location, hideTriggerType, false, hideDelay);
  }
  // Listen reads the event names of both triggers without a null check, so it has to come after
  // they are assigned.
  toast->Listen();
  return toast;
}

void TempToastGuideElement::Listen() {
  const std::vector<std::string>& showNames = showTrigger->eventNames;
  const std::vector<std::string>& hideNames = hideTrigger->eventNames;
  const std::string show = showNames.empty() ? GuideManager::NO_EVENT : showNames[0];
  // The second name is preferred for hiding: names {A, B} give A to show and B to hide. A trigger
  // with the single name A gives A, and one with none gives NO_EVENT.
  const std::string hide = hideNames.size() > 1 ? hideNames[1]
                           : hideNames.empty()  ? GuideManager::NO_EVENT
                                                : hideNames[0];
  GuideManager::AddTriggerElements({show, hide});
  SetEventToShow(show);
  SetEventToHide(hide);
  // The listener names the base method, but Show is virtual, so the toast's priority check in
  // ToastGuideElement::Show still runs.
  GuideManager::StartListening(eventToShow, GuideListener(Self(), &GuideElement::Show),
                               &gameObject(), priority);
  GuideManager::StartListening(eventToHide, GuideListener(Self(), &GuideElement::Hide),
                               &gameObject(), priority);
  if (GuideManager::DebugEventsOn()) {
    platform::Log::Info(name() + " listening on " + eventToShow + " to show");
    platform::Log::Info(name() + " listening on " + eventToHide + " to hide");
  }
}

void TempToastGuideElement::Hide() {
  GuideElement::Hide();
  // The listeners are rebuilt from the same owner and methods that Listen used, and on the same
  // event fields, so those fields must not change in between.
  GuideManager::StopListening(eventToShow, GuideListener(Self(), &GuideElement::Show));
  GuideManager::StopListening(eventToHide, GuideListener(Self(), &GuideElement::Hide));
  // Destroying comes last because this element goes with its object.
  engine().Destroy(&gameObject());
}
