/*
 * Turns a JSON list of names into scene builders registered with the engine in list order, with
 * read failures reported through `error`.
 */
#include "app/scene_catalog.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene_file/scene_file_reader.h"

namespace app {

SceneCatalog SceneCatalog::Read(const std::filesystem::path& scenesDir) {
  SceneCatalog catalog;
  const auto listFile = scenesDir / "scenes.json";
  std::ifstream in(listFile);
  if (!in) {
    catalog.error = "cannot read the scene list " + listFile.string();
    return catalog;
  }
  // The final false turns exceptions off: malformed JSON comes back as a discarded value.
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_array() || json.empty()) {
    catalog.error = listFile.string() + " must be a non-empty JSON list of scene names";
    return catalog;
  }
  for (const auto& name : json) {
    // Names before the bad entry stay in the list, so `error` alone tells whether reading
    // succeeded.
    if (!name.is_string()) {
      catalog.error = listFile.string() + " must list scene names as strings";
      return catalog;
    }
    catalog.names.push_back(name.get<std::string>());
  }
  return catalog;
}

void SceneCatalog::RegisterWith(engine::Engine& engine,
                                const std::filesystem::path& scenesDir) const {
  // "menu" is built from menu.json in the scenes folder.
  for (const auto& name : names)
    engine.scenes().Register(name, engine::SceneFileBuilder(scenesDir / (name + ".json")));
}

}  // namespace app
