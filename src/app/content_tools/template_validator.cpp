/*
 * Checks a template by loading it into an engine and handing back the error text, empty on
 * success.
 */
#include "app/content_tools/template_validator.h"

#include <memory>

#include "engine/engine.h"
#include "engine/scene_file/scene_file_reader.h"

namespace app {

TemplateValidator EngineTemplateValidator() {
  // std::function needs a copyable callable; the shared pointer lets its copies use one engine and
  // keeps that engine alive.
  auto engine = std::make_shared<engine::Engine>();
  return [engine](std::string_view json, std::string_view source) {
    auto made = engine::LoadTemplateFromJson(*engine, json, source);
    return made ? std::string() : made.Error();
  };
}

}  // namespace app
