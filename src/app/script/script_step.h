#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/screen/screen.h"
#include "platform/result.h"

namespace app {

// One line of a run script: an action, a wait or a check, with the frame or time it waits for
// before it runs (docs/scripted-runs.md).
struct ScriptStep {
  int line = 0;
  std::string action;
  nlohmann::json arguments;
  std::optional<long long> frame;
  std::optional<double> time;

  // "line 7: check-active Canvas/Panel", as failures name the step.
  std::string Describe() const;
};

// Reads a script: one JSON object a line; empty lines and lines starting with "//" or "#" are
// skipped. Every unknown action, missing or mistyped argument is reported with its line.
platform::Result<std::vector<ScriptStep>> ParseRunScript(std::string_view text);

// The device orientation a "rotate" step names ("landscapeLeft"), or none for another name.
std::optional<engine::DeviceOrientation> DeviceOrientationNamed(std::string_view name);

}  // namespace app
