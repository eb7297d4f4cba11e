// Scene files (shipped, authored) with every component type the application registers. A scene
// that loads must write back to a file that loads again. The scene is never started, so its
// objects stay held: the reader is under test, not the components' start-up.
// seeds: scenes/Main.json scenes/Startup.json
#include <string>

#include "app/all_types.h"
#include "engine/engine.h"
#include "engine/scene_file/scene_file_reader.h"
#include "engine/scene_file/scene_file_writer.h"
#include "fuzz_input.h"

namespace {

std::string Load(engine::Engine& engine, engine::Scene& scene, std::string_view json) {
  return engine::BuildSceneFromJson(engine, scene, json, "fuzzed.json");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (app::RegisterAllTypes(), true);
  (void)registered;
  static engine::Engine engine;
  engine::Scene scene("Fuzzed", 0);
  if (!Load(engine, scene, fuzz::AsText(data, size)).empty()) return 0;
  const std::string written = engine::WriteSceneJson(scene);
  engine::Scene again("Written", 1);
  const std::string error = Load(engine, again, written);
  if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
  fuzz::Require(error.empty(), "a written scene loads");
  return 0;
}
