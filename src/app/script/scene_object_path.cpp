/*
 * Resolves a slash-separated path to an object by matching the first name against scene roots and
 * the rest below them.
 */
#include "app/script/scene_object_path.h"

#include "engine/engine.h"

namespace app {

engine::GameObject* FindObjectByPath(engine::Engine& engine, std::string_view path) {
  const std::string_view rootName = path.substr(0, path.find('/'));
  const std::string_view rest =
      rootName.size() < path.size() ? path.substr(rootName.size() + 1) : std::string_view();
  engine::GameObject* found = nullptr;
  engine.scenes().ForEachLoadedScene([&](const engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
      // The first match wins; a root lacking the child does not end the search, as another may
      // share its name.
      if (found || root->name() != rootName) continue;
      if (rest.empty()) {
        found = root;
      } else if (engine::Transform* child = root->transform().Find(rest)) {
        found = &child->gameObject();
      }
    }
  });
  return found;
}

}  // namespace app
