#pragma once

#include <functional>
#include <vector>

#include "engine/events/event.h"
#include "engine/reflection/field_value.h"

namespace engine {

class TypeRegistry;

// A parameterless event whose listeners are composed in the scene (persistent) or added at run
// time. Persistent listeners run first, in order, then the run-time ones. Persistent calls name
// operations, so they are invoked through the registry they were composed against: the one that
// read them from a file, or the one code hands over with them.
class SceneEvent {
 public:
  void AddPersistentCall(const TypeRegistry& registry, PersistentCall call) {
    registry_ = &registry;
    persistent_.push_back(std::move(call));
  }
  void SetPersistentCalls(const TypeRegistry& registry, std::vector<PersistentCall> calls) {
    registry_ = &registry;
    persistent_ = std::move(calls);
  }
  const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }

  Event<>::ListenerId AddListener(std::function<void()> callback) {
    return runtime_.Add(std::move(callback));
  }
  template <class T>
  void AddListener(T* target, void (T::*member)()) {
    runtime_.Add(target, member);
  }
  template <class T>
  bool RemoveListener(T* target, void (T::*member)()) {
    return runtime_.Remove(target, member);
  }
  bool RemoveListener(Event<>::ListenerId id) { return runtime_.Remove(id); }
  void RemoveAllListeners() { runtime_.Clear(); }
  std::size_t RuntimeCount() const { return runtime_.Count(); }

  void Invoke() const;

 private:
  const TypeRegistry* registry_ = nullptr;
  std::vector<PersistentCall> persistent_;
  Event<> runtime_;
};

}  // namespace engine
