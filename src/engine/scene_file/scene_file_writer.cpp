/*
 * Turns live objects into indented JSON text in two passes. Constructing the writer walks the
 * given trees and records a path for each object; writing then walks them again, reading field
 * values through the type registry. References among the fields are turned into text by the namer,
 * which looks up the recorded paths, so an object may refer to one written after it. Objects whose
 * path was not recorded cannot be named and become null.
 */
#include "engine/scene_file/scene_file_writer.h"

#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/transform.h"
#include "engine/scene_file/field_json.h"
#include "platform/log.h"

namespace engine {
namespace {

using ojson = nlohmann::ordered_json;

class SceneFileWriter {
 public:
  explicit SceneFileWriter(const std::vector<GameObject*>& roots)
      : registry_(TypeRegistry::Instance()) {
    for (GameObject* root : roots) NamePaths(*root, "");
  }

  ojson WriteObject(const GameObject& object) const {
    ojson node = ojson::object();
    WriteFields(object, node);
    node["transform"] = ojson::object();
    WriteFields(object.transform(), node["transform"]);
    ojson components = ojson::array();
    for (const auto& component : object.components()) {
      // The transform is also in the component list, but its fields already stand under their own
      // key.
      if (component.get() == &object.transform()) continue;
      const TypeInfo* type = registry_.FindFor(*component);
      if (!type) {
        const Component& held = *component;  // typeid of a dereference warns under clang
        platform::Log::Warning("Component " + TypeRegistry::CppName(typeid(held)) + " of '" +
                               paths_.at(&object) + "' is not registered and is not written");
        continue;
      }
      ojson entry = {{"type", FileName(*type)}, {"fields", ojson::object()}};
      WriteFields(*component, entry["fields"]);
      components.push_back(std::move(entry));
    }
    if (!components.empty()) node["components"] = std::move(components);
    if (!object.children().empty()) {
      ojson children = ojson::array();
      for (const auto& child : object.children()) children.push_back(WriteObject(*child));
      node["children"] = std::move(children);
    }
    return node;
  }

 private:
  // Builds paths from the root down: a child "Label" of root "Panel" becomes "Panel/Label". On a
  // duplicate, emplace keeps the first owner in taken_, while the second object still gets the
  // same text in paths_.
  void NamePaths(const GameObject& object, const std::string& parentPath) {
    const std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
    if (!taken_.emplace(path, &object).second)
      platform::Log::Warning("Two objects have the path '" + path +
                             "'; references to the second read back as the first");
    paths_.emplace(&object, path);
    for (const auto& child : object.children()) NamePaths(*child, path);
  }

  // The object's type must be registered, as the lookup result is used unchecked; WriteObject
  // tests components before calling. Fields that are not writable are left out.
  void WriteFields(const Object& object, ojson& into) const {
    registry_.FindFor(object)->ForEachField([&](const FieldInfo& field) {
      if (field.writable())
        into[field.name()] = WriteFieldJson(registry_, field.type(), field.Get(object), namer_);
    });
  }

  // The short name, unless another type took it.
  std::string FileName(const TypeInfo& type) const {
    // If two types share a short name, the one the registry finds by it keeps it and the other is
    // written with its full name.
    return registry_.Find(type.shortName()) == &type ? type.shortName() : type.fullName();
  }

  std::optional<ReferenceText> Name(const Object& object) const {
    const auto* component = dynamic_cast<const Component*>(&object);
    const GameObject* owner =
        component ? &component->gameObject() : dynamic_cast<const GameObject*>(&object);
    auto path = owner ? paths_.find(owner) : paths_.end();
    if (path == paths_.end()) {
      platform::Log::Warning(
          "A reference to an object outside the written objects is written as null");
      return std::nullopt;
    }
    // An empty type name marks a reference to the object itself rather than to one of its
    // components.
    if (!component) return ReferenceText{path->second, ""};
    const TypeInfo* type = registry_.FindFor(object);
    if (!type) {
      platform::Log::Warning("A reference to an unregistered component on '" + path->second +
                             "' is written as null");
      return std::nullopt;
    }
    return ReferenceText{path->second, FileName(*type)};
  }

  const TypeRegistry& registry_;
  std::unordered_map<const GameObject*, std::string> paths_;
  std::unordered_map<std::string, const GameObject*> taken_;
  // Captures this, so a copied or moved writer would still look up paths in the original.
  ReferenceNamer namer_ = [this](const Object& object) { return Name(object); };
};

}  // namespace

std::string WriteSceneJson(const Scene& scene) {
  const auto roots = scene.GetRootGameObjects();
  SceneFileWriter writer(roots);
  ojson objects = ojson::array();
  for (GameObject* root : roots) objects.push_back(writer.WriteObject(*root));
  return ojson{{"objects", std::move(objects)}}.dump(2);
}

std::string WriteObjectJson(const GameObject& root) {
  // The cast only fits the constructor's parameter type; the writer reads through const
  // references. Paths start at this object even if it has a parent.
  SceneFileWriter writer({const_cast<GameObject*>(&root)});
  return writer.WriteObject(root).dump(2);
}

}  // namespace engine
