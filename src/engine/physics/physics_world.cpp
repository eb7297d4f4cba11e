/*
 * Keeps the list of enabled colliders, tracks which pairs are in contact and answers ray casts.
 * Each physics phase compares the pairs overlapping now with those stored from the step before,
 * then raises exit, enter and stay hooks from the difference. Hooks may change colliders and
 * contacts while they run, so events are raised from local copies and validity is checked again
 * before each call.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// A pair needs at least one trigger, two different objects and no shared body, so the parts of one
// body do not trigger each other.
bool Paired(const Collider& a, const Collider& b) {
  if (!a.isTrigger && !b.isTrigger) return false;
  if (&a.gameObject() == &b.gameObject()) return false;
  const Rigidbody* body = a.attachedRigidbody();
  // Two colliders without a body would compare equal as null, so null is tested first and lets
  // them pair.
  return body == nullptr || body != b.attachedRigidbody();
}

bool InMask(const Collider& collider, int layerMask) {
  const int layer = collider.gameObject().layer();
  // The range test must come first, since shifting by 32 or more is undefined. Mask 5 includes
  // layer 2, as 5 & 4 is not zero.
  return layer >= 0 && layer < LayerMask::kLayerCount &&
         (static_cast<unsigned>(layerMask) & (1u << layer)) != 0;
}

// Calls the hook on every component of `receiver`'s object while `goOn` holds.
void Deliver(Collider& receiver, Collider& other, void (Component::*hook)(Collider&),
             const char* hookName, const std::function<bool()>& goOn) {
  const Ref<GameObject> owner(&receiver.gameObject());
  // A hook may destroy the object or change its component list, so owner, goOn and the size are
  // evaluated again on each pass.
  for (std::size_t i = 0; owner && goOn() && i < owner->components().size(); ++i) {
    Component& component = *owner->components()[i];
    GuardedCall(
        [&] {
          return std::string(hookName) + " of a component on " +
                 (owner ? "'" + owner->name() + "'" : std::string("an object it destroyed"));
        },
        [&] { (component.*hook)(other); });
  }
}

}  // namespace

void PhysicsWorld::OnFramePhase(FramePhase phase) {
  if (phase == FramePhase::Physics) Step();
}

void PhysicsWorld::Add(Collider& collider) {
  // Adding a collider twice has no effect; a duplicate entry would yield duplicate ray hits.
  if (std::none_of(colliders_.begin(), colliders_.end(),
                   [&](const Ref<Collider>& c) { return c.get() == &collider; }))
    colliders_.emplace_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
  // Also drops references that have become empty.
  std::erase_if(colliders_, [&](const Ref<Collider>& c) { return !c || c.get() == &collider; });
  std::vector<Contact> ended;
  // Contacts leave contacts_ before any hook runs, so a hook that removes another collider cannot
  // disturb this pass or raise the same exit again.
  std::erase_if(contacts_, [&](const Contact& contact) {
    if (!contact.Involves(&collider)) return false;
    ended.push_back(contact);
    return true;
  });
  for (const Contact& contact : ended)
    Raise(contact, &Component::OnTriggerExit, "OnTriggerExit", false);
}

std::vector<PhysicsWorld::Contact> PhysicsWorld::FindContacts() const {
  std::vector<Collider*> live;
  std::vector<ColliderShape> shapes;
  for (const Ref<Collider>& ref : colliders_) {
    if (Collider* collider = ref.get()) {
      live.push_back(collider);
      // Each shape is computed once here rather than once per pair; shapes[i] belongs to live[i].
      shapes.push_back(collider->worldShape());
    }
  }
  std::vector<Contact> found;
  // Starting j after i visits each pair once and never pairs a collider with itself: 4 colliders
  // give 6 tests.
  for (std::size_t i = 0; i < live.size(); ++i)
    for (std::size_t j = i + 1; j < live.size(); ++j)
      if (Paired(*live[i], *live[j]) && Overlaps(shapes[i], shapes[j]))
        found.push_back({live[i], live[j]});
  return found;
}

bool PhysicsWorld::HasContact(const Contact& contact) const {
  return std::any_of(contacts_.begin(), contacts_.end(),
                     [&](const Contact& c) { return c.SamePair(contact); });
}

void PhysicsWorld::Step() {
  std::vector<Contact> current = FindContacts();
  std::vector<Contact> ended;
  for (const Contact& old : contacts_)
    if (std::none_of(current.begin(), current.end(),
                     [&](const Contact& c) { return c.SamePair(old); }))
      ended.push_back(old);
  std::vector<bool> isNew;
  // Must run before contacts_ is replaced, or each contact would be found there and none would
  // count as new.
  for (const Contact& contact : current) isNew.push_back(!HasContact(contact));
  // Stored before the hooks run, so that Remove and HasContact work on this step's contacts. The
  // loops below use `current`, which stays intact when a hook changes contacts_.
  contacts_ = current;

  // Handlers may disable, destroy or move colliders; a contact they ended is not raised again.
  for (const Contact& contact : ended)
    Raise(contact, &Component::OnTriggerExit, "OnTriggerExit", false);
  for (std::size_t i = 0; i < current.size(); ++i) {
    if (isNew[i]) {
      Raise(current[i], &Component::OnTriggerEnter, "OnTriggerEnter", true);
    } else {
      Raise(current[i], &Component::OnTriggerStay, "OnTriggerStay", true);
    }
  }
}

// Tells a's object about b, then b's object about a. Enter and stay pass whileInContact = true and
// stop once the pair leaves contacts_; exit passes false because its contact has already been
// taken out.
void PhysicsWorld::Raise(const Contact& contact, Hook hook, const char* hookName,
                         bool whileInContact) {
  const std::function<bool()> goOn = [&] {
    return contact.a && contact.b && (!whileInContact || HasContact(contact));
  };
  if (goOn()) Deliver(*contact.a, *contact.b, hook, hookName, goOn);
  if (goOn()) Deliver(*contact.b, *contact.a, hook, hookName, goOn);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) const {
  // An explicit Collide or Ignore overrides the world's queriesHitTriggers setting.
  const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  std::vector<RaycastHit> hits;
  for (const Ref<Collider>& ref : colliders_) {
    Collider* collider = ref.get();
    if (!collider || !InMask(*collider, layerMask) || (collider->isTrigger && !hitTriggers))
      continue;
    if (auto hit = collider->Raycast(ray, maxDistance)) hits.push_back(*hit);
  }
  // The stable sort keeps hits at equal distance in the order of the collider list, so ties
  // resolve the same way for the same list.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    return x.distance < y.distance;
  });
  return hits;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) const {
  // Collects and sorts the full set of hits to take the first, so it costs as much as RaycastAll
  // and agrees with it on ties.
  std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask, triggers);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace engine
