#pragma once

#include "engine/core/component.h"

// Writes the application's version into the localized text on its object, as its first format
// argument ("Version {0}"), so the line follows the language like any other.
class AppVersionText : public engine::Component {
 public:
  AppVersionText() : Component(false) {}

 protected:
  void Start() override;
};
