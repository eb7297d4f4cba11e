#include <benchmark/benchmark.h>

#include "engine/engine.h"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0.f;

 protected:
  void Update() override { angle += 1.f; }
};

class Sleeper : public engine::Component {};

engine::Routine SleepLong() { co_await engine::WaitForSeconds(1e9); }

// Cost of the update pass per component: one frame over N updated components.
void BM_UpdatePerComponent(benchmark::State& state) {
  engine::Engine e;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) e.CreateGameObject("s").AddComponent<Spinner>();
  e.Tick(1.0 / 60);
  for (auto _ : state) e.Tick(1.0 / 60);
  state.counters["ns_per_component"] =
      benchmark::Counter(count * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdatePerComponent)->Arg(10000);

// A frame with N routines waiting for seconds and none due: flat whatever N.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  engine::Engine e;
  auto* host = e.CreateGameObject("host").AddComponent<Sleeper>();
  for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(SleepLong());
  e.Tick(1.0 / 60);
  for (auto _ : state) e.Tick(1.0 / 60);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
