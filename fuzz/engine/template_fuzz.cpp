// Templates, as content bundles carry them: a template that loads must write back to one that
// loads again.
// seeds: examples/sample-content/Templates/*.json
#include <string>

#include "app/all_types.h"
#include "engine/engine.h"
#include "engine/scene_file/scene_file_reader.h"
#include "engine/scene_file/scene_file_writer.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (app::RegisterAllTypes(), true);
  (void)registered;
  static engine::Engine engine;
  auto made = engine::LoadTemplateFromJson(engine, fuzz::AsText(data, size), "fuzzed.json");
  if (!made) return 0;
  auto again = engine::LoadTemplateFromJson(engine, engine::WriteObjectJson(made.Value()->root()),
                                            "written.json");
  if (!again) std::fprintf(stderr, "%s\n", again.Error().c_str());
  fuzz::Require(static_cast<bool>(again), "a written template loads");
  return 0;
}
