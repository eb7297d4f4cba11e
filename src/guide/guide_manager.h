#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "guide/event_container.h"
#include "guide/guide_listener.h"

namespace platform {
class SettingsStore;
}

class GuideElement;

// The guide's per-scene event hub: maps event names to their listeners, lets guide elements
// listen and triggers fire by name, and keeps the stored count of how often each guide element
// was shown, so that elements meant to show only once stay away on later runs.
class GuideManager : public engine::Component {
 public:
  static constexpr const char* GUIDE_ELEMENTS_COUNTER_KEY = "GuideElementsCounter";
  static constexpr const char* MAP_TUTORIAL_SPLASH_PANEL_KEY = "MapTutorial_SplashPanel";
  // The name that stands for "no event": listening on it and firing it do nothing.
  static constexpr const char* NO_EVENT = " ";

  // A line of the authoring overview of the scene's guide elements.
  struct GuideElementLabel {
    std::string name;
    std::string eventToShow;
    std::string eventToHide;
    int priority = 0;
    int alreadyShown = 0;
  };

  GuideManager() : Component(false) {}
  ~GuideManager() override;

  // The cached manager; when it is missing or destroyed, the first manager of the loaded scenes
  // is cached and initialised. None when the loaded scenes have no manager.
  static GuideManager* Instance();
  // The known event names; " " is the no-event entry. Empty until something fills it.
  static std::vector<std::string>& TriggerElements();
  static bool TriggerElementsPopulated() { return triggerElementsPopulated; }
  // Names that enter the registry (a scene file's list, temporary toasts); the registry stays
  // sorted ordinally and holds each name once.
  static void AddTriggerElements(const std::vector<std::string>& names);

  // The event operations act on Instance() and do nothing without a manager (StopListening
  // then logs "Null Instance in StopListening") or for NO_EVENT.
  static void StartListening(const std::string& eventName, GuideListener listener,
                             engine::GameObject* parent, int priority);
  static void StopListening(const std::string& eventName, const GuideListener& listener);
  static void TriggerEvent(const std::string& eventName);

  // Loads the show counts: from the settings store when the manager holds none yet, otherwise
  // they start empty. Every guide element of the loaded scenes without an entry gets one of 0.
  void Init();
  // Adds `counter` to the element's show count when the element has an entry; then stores the
  // whole map and flushes the store.
  void AddGuideElementCounter(const GuideElement& element, int counter);
  // Forgets every show: all counts 0, the map tutorial's key deleted, the map stored and flushed.
  void ClearFirstRunCache();
  // The stored show count of an element name; 0 for names without entry.
  int ShowCount(const std::string& elementName) const;
  // The show counts by element name; none before Init.
  const std::optional<std::map<std::string, int>>& ShowCounts() const {
    return guideCounterDictionary;
  }
  const std::map<std::string, EventContainer>& Events() const { return eventDictionary; }

  // Authoring-time refresh of the registry and the overview, for tools and the scene loader.
  void Reset();
  void HierarchyChangedCallback() { Reset(); }
  // Leaves the single entry " " in the registry.
  void PopulateEventTriggersList();
  // Collects the scene's guide elements into guideObjects and rebuilds the overview, validating
  // the events of elements that name an unknown event.
  void PopulateGuideElementsList();

  bool DebugEvents() const { return debugEvents; }
  // Whether the guide's diagnostic lines are on: a manager exists and has debugEvents set, or
  // the run's diagnostic lines are on.
  static bool DebugEventsOn();
  void SetDebugEvents(bool value) { debugEvents = value; }

  // The registry as a scene file names it; setting adds the names.
  std::vector<std::string> triggerElementNames() const { return TriggerElements(); }
  void SetTriggerElementNames(std::vector<std::string> names) { AddTriggerElements(names); }

  engine::Ref<engine::GameObject> tempToast;
  std::vector<GuideElementLabel> guideElements;
  std::vector<engine::Ref<GuideElement>> guideObjects;
  bool debugEvents = true;
  bool clearFirstRunCache = false;

 protected:
  // Disables every guide element of guideObjects (they stop listening), then clears the show
  // counts when clearFirstRunCache is set.
  void OnDisable() override;

 private:
  std::vector<GuideElement*> ElementsInLoadedScenes() const;
  platform::SettingsStore* Store() const;
  void StoreCounts();

  static inline engine::Ref<GuideManager> _instance;
  static inline bool triggerElementsPopulated = false;

  std::map<std::string, EventContainer> eventDictionary;
  std::optional<std::map<std::string, int>> guideCounterDictionary;
};
