#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/engine_parts.h"
#include "engine/core/object.h"

namespace engine {

class Component;
class Engine;
class Scene;
class Transform;

// A scene object: a name, tag, layer and active flag, a transform placing it in the hierarchy,
// and its components. Parents own their children; scenes own their root objects.
class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  Transform& transform() const { return *transform_; }
  Engine& engine() const { return *parts_->engine; }
  // What core code reaches of the engine.
  const EngineParts& parts() const { return *parts_; }
  // The scene of the object's root.
  Scene* scene() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* match = dynamic_cast<T*>(c.get())) return match;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* match = dynamic_cast<T*>(c.get())) found.push_back(match);
    return found;
  }
  // Nearest at or above this object; inactive objects only when asked.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->parent_) {
      if (!includeInactive && !o->activeInHierarchy_) continue;
      if (auto* match = o->GetComponent<T>()) return match;
    }
    return nullptr;
  }
  // This object first, then its descendants depth first in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    VisitTree(includeInactive, [&](const GameObject& o) {
      for (auto* c : o.GetComponents<T>()) found.push_back(c);
      return true;
    });
    return found;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Hierarchy, as the transform exposes it.
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  // Visits this object and its descendants depth first until `visit` returns false. Inactive
  // subtrees are skipped unless asked for.
  template <class Visit>
  bool VisitTree(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (const auto& child : children_)
      if (!child->VisitTree(includeInactive, visit)) return false;
    return true;
  }

 private:
  friend class Engine;
  friend class Lifecycle;
  friend class Transform;
  friend class Scene;
  friend class SceneManager;

  GameObject(const EngineParts& parts, std::string name);
  Component* Attach(std::unique_ptr<Component> component);
  void RemoveComponent(Component& component);

  const EngineParts* parts_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  // Built but not yet released into the scene (scene loading, instantiation): behaves as inactive.
  bool held_ = false;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace engine
