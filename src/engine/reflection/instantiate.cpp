/*
 * Clones an object tree with the help of the type registry. A TreeCopier builds the objects and
 * components and pairs each with its original, then copies field values along those pairs.
 * Instantiate then names the root, places it, and releases it if its scene is already loaded.
 * Structure has to be complete before fields are copied, because a reference may point to an
 * object that is created later in the walk.
 */
#include "engine/reflection/instantiate.h"

#include <unordered_map>
#include <vector>

#include "engine/core/lifecycle.h"
#include "engine/engine.h"
#include "engine/reflection/type_registry.h"
#include "platform/log.h"

namespace engine {
namespace {

// Copies a tree in two steps: first every object and component (so that each original has its
// copy), then every registered field, with references into the tree rewired to the copies.
class TreeCopier {
 public:
  explicit TreeCopier(const TypeRegistry& registry) : registry_(registry) {}

  // Works depth first, parent before children. A component that cannot be made is logged and
  // skipped without a pair, so the rest is still copied and references to it keep naming the
  // original.
  GameObject& CopyStructure(const GameObject& original, GameObject* parent, Scene& scene) {
    GameObject& copy = original.engine().scenes().Create(original.name(), &scene, true);
    if (parent) copy.transform().SetParent(&parent->transform(), false);
    Pair(original, copy, registry_.Find<GameObject>());
    Pair(original.transform(), copy.transform(), registry_.Find<Transform>());
    for (const auto& component : original.components()) {
      // The new object already has a transform, paired above, so it must not be added again.
      if (component.get() == &original.transform()) continue;
      const TypeInfo* type = registry_.FindFor(*component);
      Component* made = type ? type->AddTo(copy) : nullptr;
      if (!made) {
        const Component& held = *component;  // typeid of a dereference warns under clang
        platform::Log::Error("Cannot copy component " + TypeRegistry::CppName(typeid(held)) +
                             " of '" + original.name() + "': its type is not registered" +
                             (type ? " as one that can be added" : ""));
        continue;
      }
      Pair(*component, *made, type);
    }
    for (const auto& child : original.children()) CopyStructure(*child, &copy, scene);
    return copy;
  }

  void CopyFields() {
    for (const auto& pair : pairs_) {
      pair.type->ForEachField([&](const FieldInfo& field) {
        if (!field.writable()) return;
        FieldValue value = field.Get(*pair.from);
        Rewire(value);
        if (!field.Set(*pair.to, value))
          platform::Log::Error("Cannot copy field '" + field.name() + "' of '" +
                               pair.type->shortName() + "'");
      });
    }
  }

 private:
  struct CopiedObject {
    const Object* from;
    Object* to;
    const TypeInfo* type;
  };

  void Pair(const Object& from, Object& to, const TypeInfo* type) {
    copies_.emplace(&from, &to);
    pairs_.push_back({&from, &to, type});
  }

  // Null references and those to objects outside the tree have no entry and stay unchanged.
  void Rewire(Ref<Object>& ref) const {
    if (auto it = copies_.find(ref.get()); it != copies_.end()) ref = Ref<Object>(it->second);
  }

  // Lists and structs both travel as FieldValues, so one recursion reaches references at any
  // depth, including those in event arguments.
  void Rewire(FieldValue& value) const {
    if (auto* ref = value.As<Ref<Object>>()) {
      Rewire(*ref);
    } else if (auto* values = value.As<FieldValues>()) {
      for (auto& v : *values) Rewire(v);
    } else if (auto* calls = value.As<std::vector<PersistentCall>>()) {
      for (auto& call : *calls) {
        Rewire(call.target);
        Rewire(call.argument);
      }
    }
  }

  const TypeRegistry& registry_;
  std::unordered_map<const Object*, Object*> copies_;
  std::vector<CopiedObject> pairs_;
};

}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  SceneManager& scenes = original.engine().scenes();
  TreeCopier copier(TypeRegistry::Instance());
  GameObject& copy = copier.CopyStructure(original, nullptr, scenes.GetActiveScene());
  copier.CopyFields();
  // Follows CopyFields because the name is itself a registered field and would overwrite the
  // suffix.
  copy.SetName(original.name() + "(Clone)");

  Transform& placed = copy.transform();
  // The copied fields are local to the original's parent. A copy that becomes a root or keeps its
  // world placement needs the world values instead: local x 2 under an unrotated, unscaled parent
  // at x 10 becomes 12.
  if (!parent || worldPositionStays) {
    const Transform& from = original.transform();
    placed.SetPositionAndRotation(from.position(), from.rotation());
    placed.SetLocalScale(from.lossyScale());
  }
  // Parenting comes last, since the world scale above can be set as a local scale only while the
  // copy has no parent. With worldPositionStays false, the copied local values now count from the
  // new parent.
  if (parent) placed.SetParent(parent, worldPositionStays);

  // A copy made while its scene is being built waits for the scene's own release.
  if (Scene* scene = copy.scene(); scene && scene->isLoaded()) Lifecycle::Release(copy);
  return copy;
}

GameObject& Instantiate(const ObjectTemplate& original, Transform* parent,
                        bool worldPositionStays) {
  return Instantiate(original.root(), parent, worldPositionStays);
}

}  // namespace engine
