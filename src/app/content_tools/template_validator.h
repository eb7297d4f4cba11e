#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace app {

// Builds a template object (scene-file JSON) the way a bundle load would; returns the errors,
// empty when it builds. `source` names it in the errors.
using TemplateValidator = std::function<std::string(std::string_view json, std::string_view source)>;

// A validator that builds templates in an engine of its own, with every type registered so far.
TemplateValidator EngineTemplateValidator();

}  // namespace app
