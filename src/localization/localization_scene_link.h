#pragma once

#include <string>

#include "engine/core/component.h"

class LocalizationManager;

// Lets controls of any scene choose a language by name on the manager that outlives scenes.
class LocalizationSceneLink : public engine::Component {
 public:
  LocalizationSceneLink() : Component(false) {}

  // The language's lower-case name, for example "romanian".
  void ChangeLanguage(std::string langName);

 protected:
  void Start() override;

 private:
  engine::Ref<LocalizationManager> localizationManager;
};
