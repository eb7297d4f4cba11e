#pragma once

#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// The object a path names in the loaded scenes: a root's name, then child names separated by
// "/" ("Canvas/Back"). Inactive objects are found too; none when nothing has that path.
engine::GameObject* FindObjectByPath(engine::Engine& engine, std::string_view path);

}  // namespace app
