#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/reflection/object_template.h"
#include "engine/scene/scene_manager.h"
#include "platform/result.h"

namespace engine {

class Engine;
class Scene;
class AssetSource;

// Scene files are JSON: {"objects": [object, ...]}, where an object is
//   {"name": "Panel", "tag": "Untagged", "layer": 5, "active": true,
//    "transform": {"localPosition": [0, 1, 0], "localRotation": {"euler": [0, 90, 0]},
//    "localScale": [1, 1, 1]}, "components": [{"type": "Button", "fields": {"interactable": true,
//    "onClick": [...]}}], "children": [object, ...]}
// Every key but "transform", "components" and "children" is a registered field of GameObject;
// the transform's and the components' keys are their registered fields. docs/scene-files.md
// describes the values.

// Builds the objects of a scene file into `scene` (normally the scene SceneManager is loading,
// whose objects stay held until the whole scene exists). Returns the errors, one per line, each
// naming the file, the object path and the unknown or wrong name; empty on success. After an
// error nothing of the file stays in the scene.
std::string BuildSceneFromJson(Engine& engine, Scene& scene, std::string_view text,
                               std::string_view fileName);
std::string BuildSceneFromFile(Engine& engine, Scene& scene, const std::filesystem::path& file);

// A builder for SceneManager::Register that reads `file` each time the scene loads.
SceneBuilder SceneFileBuilder(std::filesystem::path file);

// A template (one object and its children, in the form of a scene-file object) kept out of every
// scene; references in it name paths from the template's root object. `bundleAssets` is the
// bundle the template came out of, where {"bundle": NAME} asset references are looked up; none
// for a template of its own (such references are then errors).
platform::Result<std::unique_ptr<ObjectTemplate>> LoadTemplateFromJson(
    Engine& engine, std::string_view text, std::string_view sourceName,
    AssetSource* bundleAssets = nullptr);

}  // namespace engine
