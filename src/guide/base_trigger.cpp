/*
 * Builds guide event names from the object's name and passes them to GuideManager by index.
 */
#include "guide/base_trigger.h"

#include "guide/guide_manager.h"
#include "platform/log.h"

namespace {
constexpr std::string_view kCloneSuffix = "(Clone)";
}

std::string BaseTrigger::GetOriginalGameobjectName(const std::string&) const {
  std::string original = name();
  // "Hint(Clone)" gives "Hint"; only one suffix is cut, so "Hint(Clone)(Clone)" keeps one.
  if (original.ends_with(kCloneSuffix)) original.resize(original.size() - kCloneSuffix.size());
  return original;
}

void BaseTrigger::FireEvent(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= eventNames.size()) {
    platform::Log::Error(name() + " has no guide event number " + std::to_string(index));
    return;
  }
  GuideManager::TriggerEvent(eventNames[static_cast<std::size_t>(index)]);
}

const std::string& BaseTrigger::EventNameAt(int index) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  const bool named = index >= 0 && static_cast<std::size_t>(index) < eventNames.size();
  return named ? eventNames[static_cast<std::size_t>(index)] : none;
}

void BaseTrigger::Awake() {
  // Names already present are kept, even if the object was renamed since.
  if (eventNames.empty()) Reset();
}

std::string BaseTrigger::EventName(std::string_view suffix) const {
  return GetOriginalGameobjectName(name()) + std::string(suffix);
}
