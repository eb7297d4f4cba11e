#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

class GuideManager;

// Puts the application back into its first-run state: hints show again, no content bundle stays
// loaded or cached, and the loading scene starts over.
class ResetAppScript : public engine::Component {
 public:
  ResetAppScript() : Component(false) {}

  // Configured in the scene.
  std::string loadingSceneName = "Loading Scene";
  // Found in the loaded scenes at start.
  engine::Ref<GuideManager> guideManager;

  void ResetApp();

 protected:
  void Start() override;
};
