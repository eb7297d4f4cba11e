/*
 * Keeps each listener as a callback in thisEvent and a record in listeners, joined by id; both
 * must change together.
 */
#include "guide/event_container.h"

#include <algorithm>

void EventContainer::AddListener(GuideListener listener, engine::GameObject* parent, int priority) {
  // The callback is taken before the listener is moved into its record.
  const engine::Event<>::ListenerId id = thisEvent.Add(listener.callback());
  listeners.push_back({std::move(listener), priority, parent, id});
}

void EventContainer::RemoveListener(const GuideListener& listener) {
  auto found = std::find_if(listeners.begin(), listeners.end(),
                            [&](const Listener& l) { return l.action == listener; });
  if (found == listeners.end()) return;
  thisEvent.Remove(found->id);
  listeners.erase(found);
}
