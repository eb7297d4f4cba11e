/*
 * Looks objects up in the hierarchy, by tag among the direct children alone and by name through
 * the whole subtree.
 */
#include "tracking/image_targets/find_children_tag.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

engine::GameObject* FindChildrenTag::FindGameObjectInChildWithTag(const engine::GameObject& parent,
                                                                  std::string_view tag) {
  for (const auto& child : parent.children())
    if (child->CompareTag(tag)) return child.get();
  return nullptr;
}

engine::Transform* FindChildrenTag::FindChildByRecursion(const engine::Transform* aParent,
                                                         std::string_view aName) {
  if (!aParent) return nullptr;
  if (engine::Transform* direct = aParent->Find(aName)) return direct;
  // The first branch with a match ends the search, even when a later branch holds one closer to
  // the top.
  for (int i = 0; i < aParent->childCount(); ++i)
    if (engine::Transform* found = FindChildByRecursion(aParent->GetChild(i), aName)) return found;
  return nullptr;
}
