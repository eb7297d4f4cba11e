#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/assets/asset_origin.h"
#include "engine/reflection/type_registry.h"
#include "engine/scene_file/json_document.h"

namespace engine {

// A reference as a scene file writes it: the path of an object from the top of the file
// ("Canvas/Panel/Button") and, for a component, its type name.
struct ReferenceText {
  std::string path;
  std::string component;
};

// Where in a value reading failed (e.g. "[2].name", empty for the value itself) and why.
struct FieldJsonError {
  std::string location;
  std::string message;
};

// Turns a reference of a file into the object it names, checked against the type the field
// expects. Returns the reason when there is no such object.
using ReferenceResolver = std::function<std::optional<std::string>(
    const ReferenceText& text, const FieldType& type, Ref<Object>& out)>;
// Turns an asset reference of a file ({"asset": PATH} or {"bundle": NAME}) into the asset, of
// the type the field expects. Returns the reason when there is no such asset.
using AssetResolver = std::function<std::optional<std::string>(
    const AssetOrigin& reference, const FieldType& type, std::shared_ptr<Object>& out)>;
// Names an object for a file; nothing for objects outside the tree being written.
using ReferenceNamer = std::function<std::optional<ReferenceText>(const Object& object)>;

// Reads a field value of `type` from JSON. References may be written as null, as
// {"ref": "A/B", "component": "Button"} or as the short text "A/B:Button"; assets as null,
// {"asset": "Images/logo.png"} or {"bundle": "logo"}.
std::optional<FieldJsonError> ReadFieldJson(const TypeRegistry& registry, const FieldType& type,
                                            JsonValue json, const ReferenceResolver& resolve,
                                            const AssetResolver& resolveAsset, FieldValue& out);

// Writes a field value in the form ReadFieldJson reads back to the same value. Assets are
// named by where they were loaded from (AssetOriginOf); one made in code is written as null.
nlohmann::ordered_json WriteFieldJson(const TypeRegistry& registry, const FieldType& type,
                                      const FieldValue& value, const ReferenceNamer& name);

// The type a scene-event target may have: any scene object or component; a path alone names
// the scene object.
const FieldType& EventTargetType();

}  // namespace engine
