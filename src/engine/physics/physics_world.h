#pragma once

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/engine_system.h"
#include "engine/physics/physics.h"

namespace engine {

class Collider;
class Component;
class Engine;

// The colliders enabled on active objects, their ray casts, and their trigger contacts.
//
// At the physics phase of every frame it finds the pairs of colliders that overlap where at least
// one is a trigger (colliders of one object or of one rigidbody are not paired) and raises, on
// every component of both objects, OnTriggerEnter for a new contact, OnTriggerStay on later
// frames while it lasts and OnTriggerExit when it ends. Disabling or destroying a collider (or
// deactivating its object) ends its contacts at once, with OnTriggerExit. Like the engine's other
// messages, these reach disabled components too.
class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine&) {}

  void OnFramePhase(FramePhase phase) override;

  // What UseGlobal means in queries.
  bool queriesHitTriggers = true;

  std::optional<RaycastHit> Raycast(
      const Ray& ray, float maxDistance = Physics::kInfinity,
      int layerMask = Physics::kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  std::vector<RaycastHit> RaycastAll(
      const Ray& ray, float maxDistance = Physics::kInfinity,
      int layerMask = Physics::kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

  int colliderCount() const { return static_cast<int>(colliders_.size()); }
  int contactCount() const { return static_cast<int>(contacts_.size()); }

 private:
  friend class Collider;

  struct Contact {
    Ref<Collider> a;
    Ref<Collider> b;
    bool Involves(const Collider* c) const { return a.get() == c || b.get() == c; }
    bool SamePair(const Contact& other) const {
      return Involves(other.a.get()) && Involves(other.b.get());
    }
  };
  using Hook = void (Component::*)(Collider&);

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Step();
  std::vector<Contact> FindContacts() const;
  bool HasContact(const Contact& contact) const;
  // Calls `hook` on every component of each object with the other object's collider. Enter and
  // stay go out only while the contact lasts: a handler may end it.
  void Raise(const Contact& contact, Hook hook, const char* hookName, bool whileInContact);

  std::vector<Ref<Collider>> colliders_;
  std::vector<Contact> contacts_;
};

}  // namespace engine
