#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

// Shows what the registry holds (the start-up document, the news and every stored dataset with
// its targets and pictures) on a text, if one is given, and in the diagnostic log lines.
class RegistryOverview : public engine::Component {
 public:
  RegistryOverview() : Component(false) {}

  // Configured in the scene; optional (the lines are logged with the debug flag either way).
  engine::Ref<engine::Text> overviewText;

  // One line per record, in registry order.
  static std::vector<std::string> Lines();
  // Writes the lines to the text and, with the debug flag on, to the log.
  void Refresh();

 protected:
  void Start() override { Refresh(); }
};
