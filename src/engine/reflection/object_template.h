#pragma once

#include <memory>

#include "engine/core/game_object.h"

namespace engine {

// An object tree kept out of every scene (a template read from a scene file or a bundle). Its
// objects are held: no hook of theirs ever runs. Instantiate makes live copies of it. The engine
// that made the objects must outlive the template.
class ObjectTemplate {
 public:
  explicit ObjectTemplate(std::unique_ptr<GameObject> root);
  ObjectTemplate(const ObjectTemplate&) = delete;
  ObjectTemplate& operator=(const ObjectTemplate&) = delete;
  ~ObjectTemplate();

  const GameObject& root() const { return *root_; }
  GameObject& root() { return *root_; }

 private:
  std::unique_ptr<GameObject> root_;
};

}  // namespace engine
