/*
 * Finds what media components relate to, by walking up the object tree or by asking the type
 * registry for a type known only by name. The registry way fetches the type, filters candidates
 * with IsOfType and reads a field through its description, so no header of the wanted type is
 * needed. A search without a result gives null, an empty string or, for the intro, true.
 */
#include "media/media_lookup.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/reflection/type_registry.h"
#include "tracking/image_targets/image_target_controller.h"
#include "tracking/listeners/base_event_listener.h"

namespace media {
namespace {

// Accepts derived types too; a component whose type is not registered matches nothing.
bool IsOfType(const engine::Component& component, const engine::TypeInfo& type) {
  const engine::TypeInfo* own = engine::TypeRegistry::Instance().FindFor(component);
  return own && own->IsA(type);
}

}  // namespace

BaseEventListener* ListenerAbove(const engine::Component& component) {
  // The search starts at the parent because GetComponentInParent also looks at the object it is
  // called on.
  engine::GameObject* parent = component.gameObject().parent();
  return parent ? parent->GetComponentInParent<BaseEventListener>(true) : nullptr;
}

ImageTargetController* ImageTargetAtOrAbove(const engine::Component& component) {
  return component.gameObject().GetComponentInParent<ImageTargetController>(true);
}

std::string ParentName(const engine::Component& component) {
  engine::GameObject* parent = component.gameObject().parent();
  return parent ? parent->name() : std::string();
}

bool ContentIntroDone(const engine::Component& component) {
  const engine::TypeInfo* loaderType = engine::TypeRegistry::Instance().Find("ContentLoader");
  BaseEventListener* listener = ListenerAbove(component);
  if (!loaderType || !listener) return true;
  for (engine::Component* candidate : listener->GetComponentsInChildren<engine::Component>(true)) {
    if (!IsOfType(*candidate, *loaderType)) continue;
    const engine::FieldInfo* done = loaderType->FindField("doneAnimating");
    // A missing field counts as finished, whereas one that holds no bool counts as still running.
    if (!done) return true;
    // Kept in a named value: As() points into it.
    const engine::FieldValue value = done->Get(*candidate);
    const bool* flag = value.As<bool>();
    return flag && *flag;
  }
  return true;
}

engine::Component* FindComponentOfTypeName(const engine::Component& from,
                                           const std::string& typeName) {
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeName);
  if (!type) return nullptr;
  for (engine::Component* candidate : from.engine().FindObjectsOfType<engine::Component>(true))
    if (IsOfType(*candidate, *type)) return candidate;
  // Reached when no instance exists; with several, the first one found has been returned.
  return nullptr;
}

}  // namespace media
