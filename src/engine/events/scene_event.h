#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/events/event.h"

namespace engine {

// The simple argument a scene-composed call may carry.
using OperationArgument = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

// A listener composed in a scene file: an operation of a target object, found by name.
struct PersistentCall {
  Ref<Object> target;
  std::string operation;
  OperationArgument argument;
};

// Invokes a named operation on an object through the type registry; logs and returns false when
// the target is gone or has no such operation. Defined by the reflection registry.
bool InvokeOperation(Object& target, const std::string& operation, const OperationArgument& argument);

// A parameterless event whose listeners are composed in the scene (persistent) or added at run
// time. Persistent listeners run first, in order, then the run-time ones.
class SceneEvent {
 public:
  void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
  const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
  std::vector<PersistentCall>& persistentCalls() { return persistent_; }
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
  std::vector<PersistentCall> persistent_;
  Event<> runtime_;
};

}  // namespace engine
