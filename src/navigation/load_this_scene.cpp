/*
 * Passes scene changes on to the engine as asynchronous loads, by name or by build index.
 */
#include "navigation/load_this_scene.h"

#include "engine/engine.h"

void LoadThisScene::SceneLoad(std::string sceneName) {
  engine().scenes().LoadSceneAsync(sceneName);
}

void LoadThisScene::RestartScene() {
  engine().scenes().LoadSceneAsync(engine().scenes().GetActiveScene().buildIndex());
}
