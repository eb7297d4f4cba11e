#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine
class LocalizationManager;

// Marks, in a row of per-language buttons, the button of the current language. The button at
// position i stands for the manager's supported language at position i.
class LanguageButtonsManager : public engine::Component {
 public:
  LanguageButtonsManager() : Component(false) {}

  engine::Ref<engine::RectTransform> selectionMarker;

  // Moves the marker under the current language's button, keeping its local placement.
  void SelectButton();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Ref<engine::Button>> languageButtons;
  engine::Ref<LocalizationManager> subscribedTo_;
};
