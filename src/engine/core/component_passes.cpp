/*
 * Keeps the start queue and the update list consistent while hooks add, disable or destroy
 * components in the middle of a pass. Each component stores its own slot, so leaving needs no
 * search.
 */
#include "engine/core/component_passes.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/lifecycle.h"

namespace engine {

void ComponentPasses::QueueStart(Component& component) {
  if (component.startQueued_) return;
  component.startQueued_ = true;
  startQueue_.emplace_back(&component);
}

void ComponentPasses::AddUpdate(Component& component) {
  if (component.updateSlot_ >= 0) return;
  component.updateSlot_ = static_cast<int>(updating_.size());
  updating_.push_back(&component);
}

void ComponentPasses::RemoveUpdate(Component& component) {
  if (component.updateSlot_ < 0) return;
  // Erasing here would shift later components under a running pass and make their slots wrong.
  updating_[component.updateSlot_] = nullptr;
  component.updateSlot_ = -1;
  ++holes_;
}

void ComponentPasses::RunStarts() {
  // Components enabled during a Start get theirs in the same pass.
  while (!startQueue_.empty()) {
    // The queue is moved out because a Start may enable components, which appends to
    // `startQueue_`.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
      if (Component* c = ref.get()) {
        // Cleared even if RunStart then skips a disabled component, so that enabling it later can
        // queue it again.
        c->startQueued_ = false;
        Lifecycle::RunStart(*c);
      }
    }
  }
}

void ComponentPasses::RunUpdates() {
  // Components that join during the pass wait for the next frame.
  const std::size_t count = updating_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = updating_[i]) Lifecycle::Call(*c, &Component::Update, "Update");
}

void ComponentPasses::RunLateUpdates() {
  const std::size_t count = updating_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = updating_[i]) Lifecycle::Call(*c, &Component::LateUpdate, "LateUpdate");
  Compact();
}

void ComponentPasses::Compact() {
  if (holes_ == 0) return;
  // Order is kept: A, null, C becomes A, C, and C's slot goes from 2 to 1.
  std::erase(updating_, nullptr);
  for (std::size_t i = 0; i < updating_.size(); ++i)
    updating_[i]->updateSlot_ = static_cast<int>(i);
  holes_ = 0;
}

}  // namespace engine
