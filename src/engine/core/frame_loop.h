#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;

// The per-frame component passes: Start of newly enabled components, then Update and LateUpdate
// of every active and enabled one, in the order they were enabled.
class FrameLoop {
 public:
  void QueueStart(Component& component);
  void AddUpdate(Component& component);
  void RemoveUpdate(Component& component);

  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  std::size_t UpdateCount() const { return updating_.size() - holes_; }

 private:
  void Compact();

  std::vector<Ref<Component>> startQueue_;
  std::vector<Component*> updating_;  // null slots are components that left during a pass
  std::size_t holes_ = 0;
};

}  // namespace engine
