#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;

// Behaviour attached to a scene object. The engine calls the hooks in this order:
// Awake (once, when the object is first active), OnEnable, Start (once, before the first Update),
// Update and LateUpdate every frame while active and enabled, OnDisable, OnDestroy (at the end of
// the frame in which Destroy was asked for, only if Awake ran).
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, on an object that is active in the hierarchy, and past Awake.
  bool isActiveAndEnabled() const { return enableCalled_; }

  // Runs `routine` at once up to its first wait, then from the frame loop. Returns an empty handle
  // (and logs an error) when the object is inactive.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 protected:
  // Components that never need per-frame hooks (renderers, colliders, data holders) pass false, so
  // the Update and LateUpdate passes do not visit them.
  explicit Component(bool receivesFrameHooks = true) : receivesFrameHooks_(receivesFrameHooks) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 public:
  // Physics and application notifications; public so that the systems that raise them can.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Lifecycle;
  friend class GameObject;
  friend class ComponentPasses;

  GameObject* gameObject_ = nullptr;
  bool receivesFrameHooks_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  int updateSlot_ = -1;
  RoutineOwner routines_;
};

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
