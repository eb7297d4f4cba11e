#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// The application's scenes: `scenes.json` in the scenes folder lists their names in build order;
// each is the scene file `<name>.json` beside it.
struct SceneCatalog {
  std::vector<std::string> names;
  std::string error;  // empty when the catalogue was read

  static SceneCatalog Read(const std::filesystem::path& scenesDir);
  // Makes every scene of the catalogue loadable by name and index.
  void RegisterWith(engine::Engine& engine, const std::filesystem::path& scenesDir) const;
};

}  // namespace app
