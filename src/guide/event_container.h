#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/events/event.h"
#include "guide/guide_listener.h"

// The listeners of one guide event name, called in the order they were added.
class EventContainer {
 public:
  // One registration: kept so that it can be found and removed again.
  struct Listener {
    GuideListener action;
    int priority = 0;
    engine::Ref<engine::GameObject> owner;
    engine::Event<>::ListenerId id = 0;
  };

  explicit EventContainer(std::string name) : thisEventName(std::move(name)) {}

  void AddListener(GuideListener listener, engine::GameObject* parent, int priority);
  // Removes the first registration of an equal listener; nothing when there is none.
  void RemoveListener(const GuideListener& listener);
  // Calls the callbacks registered when the call starts; callbacks added or removed meanwhile
  // take effect from the next call.
  void CallEvent() const { thisEvent.Raise(); }

  engine::Event<> thisEvent;
  std::string thisEventName;
  std::vector<Listener> listeners;
};
