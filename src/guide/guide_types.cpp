/*
 * Fills a type registry with the guide's components, record and enumerations, tying text names to
 * C++ members. RegisterGuideTypes runs three helpers in turn: the manager, then guide elements
 * with toasts and the blinking text, then triggers. A derived type gives its base as the second
 * template argument and lists only what it adds, and each base is registered before the types
 * built on it. Scene files and tools use the quoted names, so renaming a C++ member must leave its
 * string alone unless that data changes too.
 */
#include "guide/guide_types.h"

#include "engine/reflection/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "guide/active_state_trigger.h"
#include "guide/call_from_code_trigger.h"
#include "guide/guide_element.h"
#include "guide/guide_manager.h"
#include "guide/helper_timed_trigger.h"
#include "guide/pulse_text.h"
#include "guide/temp_toast_generator.h"
#include "guide/temp_toast_guide_element.h"
#include "guide/time_delay_trigger.h"
#include "guide/trigger_types.h"

namespace {

void RegisterManager(engine::TypeRegistry& r) {
  using Label = GuideManager::GuideElementLabel;
  // The record is nested in GuideManager, so it gets a dotted name beside the short one.
  r.RegisterStruct<Label>("GuideElementLabel", "GuideManager.GuideElementLabel")
      .Field("name", &Label::name)
      .Field("eventToShow", &Label::eventToShow)
      .Field("eventToHide", &Label::eventToHide)
      .Field("priority", &Label::priority)
      .Field("alreadyShown", &Label::alreadyShown);
  // Fields bind a data member directly, while triggerElements goes through a getter and setter
  // pair, so a write to it runs SetTriggerElementNames. The field clearFirstRunCache and the
  // operation ClearFirstRunCache differ only in the case of their first letter, so neither
  // spelling may be normalised.
  r.Register<GuideManager>("GuideManager")
      .Field("tempToast", &GuideManager::tempToast)
      .Field("guideElements", &GuideManager::guideElements)
      .Field("guideObjects", &GuideManager::guideObjects)
      .Field("debugEvents", &GuideManager::debugEvents)
      .Field("clearFirstRunCache", &GuideManager::clearFirstRunCache)
      // The event-name registry, as the scene names its entries; they are known at run time.
      .Property("triggerElements", &GuideManager::triggerElementNames,
                &GuideManager::SetTriggerElementNames)
      .Operation("Init", &GuideManager::Init)
      .Operation("ClearFirstRunCache", &GuideManager::ClearFirstRunCache)
      .Operation("Reset", &GuideManager::Reset)
      .Operation("HierarchyChangedCallback", &GuideManager::HierarchyChangedCallback)
      .Operation("PopulateEventTriggersList", &GuideManager::PopulateEventTriggersList)
      .Operation("PopulateGuideElementsList", &GuideManager::PopulateGuideElementsList);
}

void RegisterElement(engine::TypeRegistry& r) {
  // Each string maps to an enumerator rather than a number, so reordering ElementStatus does not
  // change what a name means here. A new status needs its own entry to have a name.
  r.RegisterEnum<ElementStatus>("ElementStatus", {{"Undefined", ElementStatus::Undefined},
                                                  {"Shown", ElementStatus::Shown},
                                                  {"Hidden", ElementStatus::Hidden},
                                                  {"Disabled", ElementStatus::Disabled}});
  // Show and Hide are virtual, and a call through a pointer to a virtual member picks the object's
  // own override. Naming them once on the base therefore also reaches ToastGuideElement::Show and
  // TempToastGuideElement::Hide.
  r.Register<GuideElement>("GuideElement")
      .Field("status", &GuideElement::status)
      .Field("hideAnimationDuration", &GuideElement::hideAnimationDuration)
      .Field("priority", &GuideElement::priority)
      .Field("showOnlyOnce", &GuideElement::showOnlyOnce)
      .Field("alreadyShown", &GuideElement::alreadyShown)
      .Field("canvasGroupToHide", &GuideElement::canvasGroupToHide)
      .Field("canvasGroupToHideAlpha", &GuideElement::canvasGroupToHideAlpha)
      .Field("eventToShow", &GuideElement::eventToShow)
      .Field("eventToHide", &GuideElement::eventToHide)
      .Field("showTimeStamp", &GuideElement::showTimeStamp)
      .Field("hideTimeStamp", &GuideElement::hideTimeStamp)
      .Operation("Show", &GuideElement::Show)
      .Operation("Hide", &GuideElement::Hide)
      .Operation("HideImmediately", &GuideElement::HideImmediately)
      .Operation("HideWithoutAnimation", &GuideElement::HideWithoutAnimation)
      .Operation("CountGuideElementAsShown", &GuideElement::CountGuideElementAsShown)
      .Operation("ValidateEvents", &GuideElement::ValidateEvents);
  // This operation is more than a query, because it fires hide events as it walks. If elements of
  // priority 3 and 8 are shown, in that order, a toast of priority 5 hides the first and then gets
  // false at the second.
  r.Register<ToastGuideElement, GuideElement>("ToastGuideElement")
      .Operation("CanHideLowerPriorityElements", &ToastGuideElement::CanHideLowerPriorityElements);
  using Temp = TempToastGuideElement;
  // The lists of images and texts have no entry, since Awake collects them afresh from the
  // object's children.
  r.Register<Temp, ToastGuideElement>("TempToastGuideElement")
      .Field("toastColor", &Temp::toastColor)
      .Field("toastText", &Temp::toastText)
      .Field("showTrigger", &Temp::showTrigger)
      .Field("hideTrigger", &Temp::hideTrigger);
  r.Register<TempToastGenerator>("TempToastGenerator")
      .Operation("SpawnTempToast", &TempToastGenerator::SpawnTempToast);
  // The colour is private and shared by up to three text kinds, so it is a property: SetTextColor
  // stores it and also writes it to each kind present.
  r.Register<PulseText>("PulseText")
      .Field("pulseDuration", &PulseText::pulseDuration)
      .Field("pulseTransition", &PulseText::pulseTransition)
      .Field("debug", &PulseText::debug)
      .Field("parentImage", &PulseText::parentImage)
      .Property("textColor", &PulseText::TextColor, &PulseText::SetTextColor);
}

void RegisterTriggers(engine::TypeRegistry& r) {
  // Base has a name here although TempToastGuideElement::Build refuses it as a kind.
  r.RegisterEnum<TriggerTypes>("TriggerTypes", {{"Base", TriggerTypes::Base},
                                                {"ActiveState", TriggerTypes::ActiveState},
                                                {"CallFromCode", TriggerTypes::CallFromCode},
                                                {"TimeDelay", TriggerTypes::TimeDelay}});
  // The entries here serve the derived triggers below as well. Reset and Validate are virtual, so
  // the member pointers still reach an override such as TimeDelayTrigger::Validate.
  r.Register<BaseTrigger>("BaseTrigger")
      .Field("eventNames", &BaseTrigger::eventNames)
      .Operation("Reset", &BaseTrigger::Reset)
      .Operation("Validate", &BaseTrigger::Validate);
  r.Register<ActiveStateTrigger, BaseTrigger>("ActiveStateTrigger")
      .Field("triggerOnEnable", &ActiveStateTrigger::triggerOnEnable)
      .Field("triggerOnDisable", &ActiveStateTrigger::triggerOnDisable);
  r.Register<CallFromCodeTrigger, BaseTrigger>("CallFromCodeTrigger")
      .Field("numberOfTriggers", &CallFromCodeTrigger::numberOfTriggers)
      .Operation("OnCallFromCode", &CallFromCodeTrigger::OnCallFromCode);
  // The routine handle behind isRunning is private and has no entry, so these fields alone do not
  // carry a running countdown over to a copy.
  r.Register<HelperTimedTrigger, BaseTrigger>("HelperTimedTrigger")
      .Field("useDelayToShow", &HelperTimedTrigger::useDelayToShow)
      .Field("countdownTimer", &HelperTimedTrigger::countdownTimer)
      .Field("currentDelay", &HelperTimedTrigger::currentDelay)
      .Operation("StartDelayTriggers", &HelperTimedTrigger::StartDelayTriggers)
      .Operation("TriggerOn", &HelperTimedTrigger::TriggerOn)
      .Operation("TriggerOff", &HelperTimedTrigger::TriggerOff);
  // useDelayToShow and useDelayToHide may both be true: TempToastGuideElement::Build sets the pair
  // when one trigger serves for showing and hiding.
  r.Register<TimeDelayTrigger, BaseTrigger>("TimeDelayTrigger")
      .Field("useDelayToShow", &TimeDelayTrigger::useDelayToShow)
      .Field("useDelayToHide", &TimeDelayTrigger::useDelayToHide)
      .Field("delayToShow", &TimeDelayTrigger::delayToShow)
      .Field("delayToHide", &TimeDelayTrigger::delayToHide)
      .Field("alreadyShowing", &TimeDelayTrigger::alreadyShowing)
      .Field("guideElementComponent", &TimeDelayTrigger::guideElementComponent)
      .Operation("StartDelayTriggers", &TimeDelayTrigger::StartDelayTriggers);
}

}  // namespace

void RegisterGuideTypes(engine::TypeRegistry& registry) {
  // The order matters little to the helpers themselves, but TempToastGuideElement's trigger fields
  // already refer to BaseTrigger, which is registered only in the last call.
  RegisterManager(registry);
  RegisterElement(registry);
  RegisterTriggers(registry);
}
