#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

// Shows what the registry holds (the start-up document, the news and every stored dataset with
// its targets and pictures) on a text and in the log, for the main scene until the module
// display takes its place.
class RegistryOverview : public engine::Component {
 public:
  RegistryOverview() : Component(false) {}

  // Configured in the scene; optional (the lines are logged either way).
  engine::Ref<engine::Text> overviewText;

  // One line per record, in registry order.
  static std::vector<std::string> Lines();
  // Writes the lines to the text and the log.
  void Refresh();

 protected:
  void Start() override { Refresh(); }
};
