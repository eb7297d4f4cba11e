#pragma once

#include <string>

#include "engine/core/component.h"

// Scene changes for controls and events of a scene: load a named scene, or the active one again.
class LoadThisScene : public engine::Component {
 public:
  LoadThisScene() : Component(false) {}

  // Configured in the scene.
  std::string scene;

  // Loads `scene`, replacing the loaded scenes.
  void SceneLoad() { SceneLoad(scene); }
  void SceneLoad(std::string sceneName);
  // Loads the active scene again, by its build index.
  void RestartScene();
};
