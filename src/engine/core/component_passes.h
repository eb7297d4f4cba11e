#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;

// The lists behind the per-frame component passes: components waiting for their Start, and the
// active, enabled ones that get Update and LateUpdate, in the order they were enabled. The
// engine's Tick decides when each pass runs.
class ComponentPasses {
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
