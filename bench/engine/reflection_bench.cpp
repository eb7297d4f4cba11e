// Instantiating templates and loading scene files through the type registry.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/reflection/instantiate.h"
#include "engine/reflection/type_registry.h"
#include "engine/scene_file/scene_file_reader.h"

namespace {

// A typical small component: a few numbers, a text, a colour and two references.
class BenchItem : public engine::Component {
 public:
  BenchItem() : engine::Component(false) {}
  int count = 0;
  float speed = 0.0f;
  std::string label;
  engine::Color tint;
  engine::Ref<engine::GameObject> owner;
  engine::Ref<BenchItem> previous;
};

void RegisterBenchTypes() {
  engine::TypeRegistry::Instance()
      .Register<BenchItem>("BenchItem")
      .Field("count", &BenchItem::count)
      .Field("speed", &BenchItem::speed)
      .Field("label", &BenchItem::label)
      .Field("tint", &BenchItem::tint)
      .Field("owner", &BenchItem::owner)
      .Field("previous", &BenchItem::previous);
}

// `roots` objects with `children` children each, every one with a BenchItem referring to its root
// and to the sibling before it.
std::string ObjectsJson(int roots, int children) {
  // Appends only: GCC 12 at -O3 warns falsely about chains of std::string operator+.
  std::string json;
  for (int r = 0; r < roots; ++r) {
    const std::string root = "Root" + std::to_string(r);
    if (r) json += ",";
    json += R"({"name": ")";
    json += root;
    json += R"(", "transform": {"localPosition": [1, 2, 3]}, "children": [)";
    for (int c = 0; c < children; ++c) {
      if (c) json += ",";
      json += R"({"name": "Item)";
      json += std::to_string(c);
      json += R"(", "components": [{"type": "BenchItem", "fields": {"count": )";
      json += std::to_string(c);
      json += R"(, "speed": 1.5, "label": "item", "tint": [1, 0.5, 0.25, 1], "owner": ")";
      json += root;
      json += R"(", "previous": )";
      if (c) {
        json += "\"";
        json += root;
        json += "/Item";
        json += std::to_string(c - 1);
        json += ":BenchItem\"";
      } else {
        json += "null";
      }
      json += "}}]}";
    }
    json += "]}";
  }
  return json;
}

void BM_Instantiate100ObjectTemplate(benchmark::State& state) {
  RegisterBenchTypes();
  engine::Engine e;
  auto made = engine::LoadTemplateFromJson(e, ObjectsJson(1, 99), "bench-template.json");
  if (!made) {
    state.SkipWithError(made.Error().c_str());
    return;
  }
  const engine::ObjectTemplate& original = *made.Value();
  for (auto _ : state) {
    engine::GameObject& copy = engine::Instantiate(original);
    benchmark::DoNotOptimize(&copy);
    state.PauseTiming();
    e.DestroyImmediate(&copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate100ObjectTemplate)->Unit(benchmark::kMicrosecond);

// Times loading the scene file `json`, an empty scene loaded in between and not timed.
void TimeSceneLoads(benchmark::State& state, const std::string& json) {
  engine::Engine e;
  e.scenes().Register("Empty", [](engine::Engine&, engine::Scene&) { return std::string(); });
  e.scenes().Register("Bench", [&json](engine::Engine& engine, engine::Scene& scene) {
    return engine::BuildSceneFromJson(engine, scene, json, "bench.json");
  });
  for (auto _ : state) {
    state.PauseTiming();
    (void)e.scenes().LoadSceneNow("Empty");
    state.ResumeTiming();
    const std::string error = e.scenes().LoadSceneNow("Bench");
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
}

void BM_LoadTenThousandObjectSceneFile(benchmark::State& state) {
  RegisterBenchTypes();
  TimeSceneLoads(state, R"({"objects": [)" + ObjectsJson(100, 99) + "]}");
}
BENCHMARK(BM_LoadTenThousandObjectSceneFile)->Unit(benchmark::kMillisecond);

// A root with a long name and many children, the last one referring to the first: object paths
// spelled out per object grow with name length times children, so the file's size times k; read
// as a tree of names the cost grows with the file, k (the scale) times as large (Complexity: O(N)).
void BM_LoadSceneWithLongPaths(benchmark::State& state) {
  RegisterBenchTypes();
  const auto k = static_cast<int>(state.range(0));
  const std::string root(2000 * k, 'r');
  std::string json = R"({"objects": [{"name": ")";
  json += root;
  json += R"(", "children": [)";
  for (int c = 0; c < 500 * k; ++c) {
    json += R"({"name": "I)";
    json += std::to_string(c);
    json += R"("},)";
  }
  json += R"({"name": "Last", "components": [{"type": "BenchItem", "fields": {"owner": ")";
  json += root;
  json += R"(/I0"}}]}]}]})";
  TimeSceneLoads(state, json);
  state.SetComplexityN(k);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_LoadSceneWithLongPaths)
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
