#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

// Writes objects in the scene-file form (see scene_file_reader.h) through the type registry:
// every registered field of each object, its transform and its components. References to
// objects outside the written tree are written as null, with a warning; components of types that
// are not registered are left out, with a warning.
std::string WriteSceneJson(const Scene& scene);
// One object and its children, in the form LoadTemplateFromJson reads.
std::string WriteObjectJson(const GameObject& root);

}  // namespace engine
