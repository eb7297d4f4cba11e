#include "engine/core/lifecycle.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/component_passes.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"

namespace engine {

namespace {

// Names the component's object for a failure line; the hook may have destroyed it first.
std::string OwnerName(const ObjectToken& token, const Component& component) {
  return token.object ? "'" + component.name() + "'" : "an object it destroyed";
}

}  // namespace

void Lifecycle::Call(Component& component, void (Component::*hook)(), const char* hookName) {
  const std::shared_ptr<ObjectToken> token = component.token();
  GuardedCall(
      [&] { return std::string(hookName) + " of a component on " + OwnerName(*token, component); },
      [&] { (component.*hook)(); });
}

void Lifecycle::Activate(Component& c) {
  // A hook may destroy its own object at once (or load a scene that does).
  const Ref<Component> alive(&c);
  GameObject& owner = c.gameObject();
  if (!c.awoken_) {
    c.awoken_ = true;
    Call(c, &Component::Awake, "Awake");
    if (!alive || !owner.activeInHierarchy_ || owner.IsDestroying()) return;
  }
  if (c.enabled_ && !c.enableCalled_) {
    c.enableCalled_ = true;
    Call(c, &Component::OnEnable, "OnEnable");
    if (!alive || !c.enableCalled_) return;  // gone, or disabled itself
    ComponentPasses& passes = *owner.parts().componentPasses;
    if (!c.started_) {
      passes.QueueStart(c);
    } else if (c.receivesFrameHooks_) {
      passes.AddUpdate(c);
    }
  }
}

void Lifecycle::Deactivate(Component& c, bool stopRoutines) {
  if (stopRoutines) c.routines_.StopAll();
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  c.gameObject().parts().componentPasses->RemoveUpdate(c);
  Call(c, &Component::OnDisable, "OnDisable");
}

void Lifecycle::RefreshActive(GameObject& o) {
  const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
  const bool active = o.activeSelf_ && !o.held_ && parentActive && !o.IsDestroying();
  if (active == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = active;
  // Hooks may add components or children, or destroy the object, so walk by index and check.
  const Ref<GameObject> alive(&o);
  for (std::size_t i = 0; alive && i < o.components_.size(); ++i) {
    if (o.activeInHierarchy_ != active) return;  // a hook turned the object around
    Component& c = *o.components_[i];
    if (active) {
      Activate(c);
    } else {
      Deactivate(c, true);
    }
  }
  for (std::size_t i = 0; alive && i < o.children_.size(); ++i) RefreshActive(*o.children_[i]);
}

void Lifecycle::SetEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  if (!c.gameObject().activeInHierarchy_ || !c.awoken_) return;
  if (enabled) {
    Activate(c);
  } else {
    Deactivate(c, false);
  }
}

void Lifecycle::Attached(Component& c) {
  if (c.gameObject().activeInHierarchy_) Activate(c);
}

void Lifecycle::Release(GameObject& root) {
  // Children were built held as well; the whole tree is let in at once.
  root.VisitTree(true, [](const GameObject& o) {
    const_cast<GameObject&>(o).held_ = false;
    return true;
  });
  RefreshActive(root);
}

void Lifecycle::RunStart(Component& c) {
  if (c.started_ || !c.enableCalled_) return;
  c.started_ = true;
  const Ref<Component> alive(&c);
  Call(c, &Component::Start, "Start");
  if (alive && c.enableCalled_ && c.receivesFrameHooks_)
    c.gameObject().parts().componentPasses->AddUpdate(c);
}

void Lifecycle::MarkDestroying(GameObject& root) {
  root.VisitTree(true, [](const GameObject& o) {
    const_cast<GameObject&>(o).destroying_ = true;
    for (const auto& c : o.components_) c->destroying_ = true;
    return true;
  });
}

void Lifecycle::MarkDestroying(Component& c) { c.destroying_ = true; }

void Lifecycle::RunDestroyHooks(GameObject& root) {
  MarkDestroying(root);
  // Hooks may destroy parts of this tree (or all of it) at once; those are skipped from then on.
  std::vector<Ref<GameObject>> tree;
  root.VisitTree(true, [&](const GameObject& o) {
    tree.emplace_back(const_cast<GameObject*>(&o));
    return true;
  });
  for (auto& o : tree) {
    for (std::size_t i = 0; o && i < o->components_.size(); ++i)
      Deactivate(*o->components_[i], true);
    if (o) o->activeInHierarchy_ = false;
  }
  for (auto& o : tree)
    for (std::size_t i = 0; o && i < o->components_.size(); ++i) RunDestroyHook(*o->components_[i]);
}

void Lifecycle::RunDestroyHooks(Component& c) {
  const Ref<Component> alive(&c);
  c.destroying_ = true;
  Deactivate(c, true);
  if (alive) RunDestroyHook(c);
}

void Lifecycle::RunDestroyHook(Component& c) {
  const Ref<Component> alive(&c);
  if (c.awoken_) {
    c.awoken_ = false;  // once: a hook that destroys this again at once finds nothing left to run
    Call(c, &Component::OnDestroy, "OnDestroy");
  }
  if (alive) c.routines_.StopAll();  // routines started from OnDestroy go too
}

}  // namespace engine
