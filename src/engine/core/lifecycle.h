#pragma once

namespace engine {

class Component;
class GameObject;

// The rules of the component hooks: when Awake, OnEnable, OnDisable and OnDestroy run as objects
// are activated, deactivated, enabled, disabled and destroyed. Hooks that throw are logged.
class Lifecycle {
 public:
  // Recomputes "active in hierarchy" for an object and its subtree and runs the hooks of every
  // component whose state changed.
  static void RefreshActive(GameObject& object);
  static void SetEnabled(Component& component, bool enabled);
  static void Attached(Component& component);
  // Lets a tree that was built held (scene load, instantiation) into the running scene.
  static void Release(GameObject& root);
  static void MarkDestroying(GameObject& object);
  static void MarkDestroying(Component& component);
  // Runs OnDisable and OnDestroy for a tree (or one component) about to be deleted.
  static void RunDestroyHooks(GameObject& root);
  static void RunDestroyHooks(Component& component);
  // Start, from the component passes.
  static void RunStart(Component& component);
  static void Call(Component& component, void (Component::*hook)(), const char* hookName);

 private:
  static void Activate(Component& component);
  static void Deactivate(Component& component, bool stopRoutines);
  static void RunDestroyHook(Component& component);
};

}  // namespace engine
