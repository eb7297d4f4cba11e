/*
 * Routes named guide events to their listeners and keeps show counts per element name across runs.
 * Listening, stopping and firing go through Instance(), which finds and initialises a manager on
 * first need, and then through that manager's map of event containers. The counts sit in an
 * optional map that Init fills and that is written back whole after a change. The registry of
 * known event names is separate static state: the authoring refresh checks elements against it,
 * while listening and firing never consult it.
 */
#include "guide/guide_manager.h"

#include <algorithm>

#include "content_store/records/scene_utilities.h"
#include "content_store/registry/serializer.h"
#include "engine/engine.h"
#include "guide/guide_element.h"
#include "platform/log.h"
#include "platform/store/settings_store.h"

namespace {

using ShowCountMap = std::map<std::string, int>;

// Objects of a scene that is still being built are held, not inactive: they count as active when
// every object from them up to the root is active itself.
bool WillBeActive(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

}  // namespace

// The registry is class-wide but belongs to the scene's manager: it goes with it, so the next
// scene (or a new engine) starts from its own names.
GuideManager::~GuideManager() {
  if (_instance.get() == this) _instance.Reset(nullptr);
  TriggerElements().clear();
  triggerElementsPopulated = false;
}

bool GuideManager::DebugEventsOn() {
  const GuideManager* manager = Instance();
  return manager &&
         (manager->debugEvents || Orvanta::SceneManagement::SceneUtilities::debugEnabled);
}

GuideManager* GuideManager::Instance() {
  // A cached manager is returned without checking its active state again; the tests below apply
  // only when a new one is chosen.
  if (GuideManager* cached = _instance.get()) return cached;
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return nullptr;
  for (GuideManager* candidate : engine->FindObjectsOfType<GuideManager>(true)) {
    if (candidate->IsDestroying() || !WillBeActive(candidate->gameObject())) continue;
    // Cached before Init, so a call to Instance() made during initialisation would get this
    // manager instead of starting a second search.
    _instance.Reset(candidate);
    candidate->Init();
    return candidate;
  }
  return nullptr;
}

std::vector<std::string>& GuideManager::TriggerElements() {
  static std::vector<std::string> triggerElements;
  return triggerElements;
}

void GuideManager::AddTriggerElements(const std::vector<std::string>& names) {
  std::vector<std::string>& registry = TriggerElements();
  // A linear search, because names appended in this loop leave the registry unsorted until the
  // end. Searching the growing registry also catches repeats within `names`: {" "} plus {"B", "A",
  // "B"} becomes {" ", "A", "B"}.
  for (const std::string& name : names)
    if (std::find(registry.begin(), registry.end(), name) == registry.end())
      registry.push_back(name);
  std::sort(registry.begin(), registry.end());
}

void GuideManager::StartListening(const std::string& eventName, GuideListener listener,
                                  engine::GameObject* parent, int priority) {
  if (eventName == NO_EVENT) return;
  GuideManager* manager = Instance();
  if (!manager) return;
  // The first argument is the key, the second the name given to a new container. An existing
  // container keeps its listeners.
  auto container = manager->eventDictionary.try_emplace(eventName, eventName).first;
  container->second.AddListener(std::move(listener), parent, priority);
}

void GuideManager::StopListening(const std::string& eventName, const GuideListener& listener) {
  GuideManager* manager = Instance();
  if (!manager) {
    platform::Log::Error("Null Instance in StopListening");
    return;
  }
  // A container stays in the map even when its last listener goes, so a callback may stop
  // listening while that same container is being called.
  auto container = manager->eventDictionary.find(eventName);
  if (container != manager->eventDictionary.end()) container->second.RemoveListener(listener);
}

void GuideManager::TriggerEvent(const std::string& eventName) {
  if (eventName == NO_EVENT) return;
  GuideManager* manager = Instance();
  if (!manager) return;
  auto container = manager->eventDictionary.find(eventName);
  // Firing a name nobody has listened on creates no container and logs nothing.
  if (container == manager->eventDictionary.end()) return;
  if (DebugEventsOn()) platform::Log::Info(eventName + " Triggered");
  container->second.CallEvent();
}

void GuideManager::Init() {
  platform::SettingsStore* store = Store();
  std::optional<ShowCountMap> stored;
  if (!guideCounterDictionary && store && store->HasKey(GUIDE_ELEMENTS_COUNTER_KEY)) {
    auto loaded = Orvanta::SceneManagement::Serializer::LoadFromString<ShowCountMap>(
        store->GetString(GUIDE_ELEMENTS_COUNTER_KEY));
    if (loaded) {
      stored = std::move(loaded).Value();
    } else {
      platform::Log::Error(std::string("Stored ") + GUIDE_ELEMENTS_COUNTER_KEY +
                           " could not be read: " + loaded.Error());
    }
  }
  guideCounterDictionary = stored ? std::move(*stored) : ShowCountMap{};
  // Adds only missing names: stored {A: 2} with elements A and B gives {A: 2, B: 0}. Stored names
  // without a loaded element are kept, so saving in one scene does not lose another scene's
  // counts. Elements that share a name share one count.
  for (const GuideElement* element : ElementsInLoadedScenes())
    guideCounterDictionary->try_emplace(element->name(), 0);
}

void GuideManager::AddGuideElementCounter(const GuideElement& element, int counter) {
  if (!guideCounterDictionary) Init();
  auto entry = guideCounterDictionary->find(element.name());
  if (entry != guideCounterDictionary->end()) entry->second += counter;
  StoreCounts();
}

void GuideManager::ClearFirstRunCache() {
  if (!guideCounterDictionary) Init();
  if (platform::SettingsStore* store = Store();
      store && store->HasKey(MAP_TUTORIAL_SPLASH_PANEL_KEY))
    store->DeleteKey(MAP_TUTORIAL_SPLASH_PANEL_KEY);
  // Entries are zeroed, not erased, because AddGuideElementCounter counts only names that have an
  // entry.
  for (auto& [name, count] : *guideCounterDictionary) count = 0;
  // The save in here also flushes the key deletion above.
  StoreCounts();
}

int GuideManager::ShowCount(const std::string& elementName) const {
  if (!guideCounterDictionary) return 0;
  auto entry = guideCounterDictionary->find(elementName);
  return entry == guideCounterDictionary->end() ? 0 : entry->second;
}

void GuideManager::Reset() {
  // The registry must be rebuilt first, since the second step checks elements against it. It then
  // holds only " ", so an element naming any other event goes through ValidateEvents.
  PopulateEventTriggersList();
  PopulateGuideElementsList();
}

void GuideManager::PopulateEventTriggersList() {
  std::vector<std::string>& registry = TriggerElements();
  registry.assign({NO_EVENT});
  std::sort(registry.begin(), registry.end());
  triggerElementsPopulated = true;
}

void GuideManager::PopulateGuideElementsList() {
  const std::vector<std::string>& registry = TriggerElements();
  auto known = [&](const std::string& name) {
    return std::find(registry.begin(), registry.end(), name) != registry.end();
  };
  guideObjects.clear();
  guideElements.clear();
  for (GuideElement* element : ElementsInLoadedScenes()) {
    guideObjects.emplace_back(element);
    // Done before the label is built, so the label copies the names as validation leaves them.
    if (!known(element->EventToShow()) || !known(element->EventToHide())) element->ValidateEvents();
    guideElements.push_back(
        {element->name(), element->EventToShow(), element->EventToHide(), element->priority, 0});
  }
  // Elements with equal names keep the order they were found in. Only the labels are sorted, so an
  // index into guideElements does not match the same index in guideObjects.
  std::stable_sort(
      guideElements.begin(), guideElements.end(),
      [](const GuideElementLabel& a, const GuideElementLabel& b) { return a.name < b.name; });
}

void GuideManager::OnDisable() {
  for (const engine::Ref<GuideElement>& element : guideObjects)
    if (GuideElement* live = element.get()) live->SetEnabled(false);
  if (clearFirstRunCache) ClearFirstRunCache();
}

// Elements on inactive objects are included, so panels that start switched off still have
// their first-run counts.
std::vector<GuideElement*> GuideManager::ElementsInLoadedScenes() const {
  return engine().FindObjectsOfType<GuideElement>(true);
}

platform::SettingsStore* GuideManager::Store() const { return engine().services().settings; }

// Needs the count map to exist, as it is dereferenced unchecked; both callers run Init first when
// it is missing.
void GuideManager::StoreCounts() {
  platform::SettingsStore* store = Store();
  if (!store) {
    platform::Log::Error("GuideManager has no settings store; the show counts are not kept");
    return;
  }
  store->SetString(GUIDE_ELEMENTS_COUNTER_KEY,
                   Orvanta::SceneManagement::Serializer::SaveToString(*guideCounterDictionary));
  store->Save();
}
