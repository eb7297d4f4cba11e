#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class RichText;
}
class LocalizationManager;

// A button that steps to the next language and shows the current language's name. It listens
// for names from the start until it is first disabled.
class LanguageButtonsBehaviour : public engine::Component {
 public:
  LanguageButtonsBehaviour() : Component(false) {}

  void ChangeLanguage();
  void SetText(std::string text);

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::RichText> textField;
  engine::Ref<LocalizationManager> subscribedTo_;
};
