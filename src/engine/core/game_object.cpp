/*
 * Builds and tears down a game object and its component list, leaving hook calls to Lifecycle.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/lifecycle.h"
#include "engine/core/transform.h"

namespace engine {

GameObject::GameObject(const EngineParts& parts, std::string name)
    : parts_(&parts), name_(std::move(name)) {
  // The transform is stored directly, not through Attach, so no hook runs during construction; it
  // becomes the first component.
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Children before components, so a child's teardown never sees a half-gone parent.
  children_.clear();
  components_.clear();
}

Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  // Only the root's pointer is set, hence the climb.
  return o->scene_;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Lifecycle::RefreshActive(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  return Attach(std::move(component));
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Owner and list entry must be in place first: on an active object Attached runs Awake and
  // OnEnable at once.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  Lifecycle::Attached(*raw);
  return raw;
}

void GameObject::RemoveComponent(Component& component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& c) { return c.get() == &component; });
  // Erasing deletes the component without calling OnDisable or OnDestroy.
  if (it != components_.end()) components_.erase(it);
}

}  // namespace engine
