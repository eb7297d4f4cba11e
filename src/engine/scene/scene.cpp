/*
 * Lists a scene's root objects as plain pointers, while the scene goes on owning them.
 */
#include "engine/scene/scene.h"

#include "engine/core/game_object.h"

namespace engine {

// Defined here because destroying the roots needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& r : roots_) roots.push_back(r.get());
  return roots;
}

}  // namespace engine
