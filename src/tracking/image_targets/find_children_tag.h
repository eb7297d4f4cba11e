#pragma once

#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Searches below an object by tag or by name.
class FindChildrenTag {
 public:
  // The first direct child with this tag, in child order; null when none has it.
  static engine::GameObject* FindGameObjectInChildWithTag(const engine::GameObject& parent,
                                                          std::string_view tag);
  // The child at this name (or path) right under `aParent`, else the first match found depth first
  // in each child in order; null when there is none or no parent.
  static engine::Transform* FindChildByRecursion(const engine::Transform* aParent,
                                                 std::string_view aName);
};
