// Time from the start to the main scene with 20 datasets of 10 missing 100 KB pictures each,
// on a loopback server that holds every answer for 50 ms, against a lower bound measured in
// the same round: the start-up's critical path of five delayed answers in sequence (manifest,
// start-up document, news, a description, a picture) fetched one after the other by curl, plus
// the time `curl --parallel` takes to fetch all the pictures from the same server. The start-up
// also waits a quarter of a second of frames before it reads the connection, which the bound
// leaves out: ratio_with_check adds that wait to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "startup_content.h"
#include "support/curl_command.h"
#include "support/temporary_folder.h"
#include "support/test_web_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::TemporaryFolder;
using testing_support::TestWebServer;
using namespace startup_bench;

constexpr auto kAnswerDelay = std::chrono::milliseconds(50);
// The start-up reads the connection only after this many seconds of frames, whatever the server.
constexpr double kNetworkCheckMs = 250;

void BM_StartupToMainScene(benchmark::State& state) {
  const int fps = static_cast<int>(state.range(0));
  TemporaryFolder served;
  TemporaryFolder downloads;
  WriteServedContent(served.path());
  TestWebServer server(served.path(), {.threads = 4 * kPictures});
  server.SetDelay(kAnswerDelay);

  std::vector<std::string> criticalPath;
  for (const std::string path : {"/Android/AssetBundles/AssetBundles", "/InitFile.json",
                                 "/News/news.json", "/Datasets/Set0.json", "/Images/Set0/0.jpg"}) {
    criticalPath.insert(criticalPath.end(),
                        {"-o", (downloads / "sequence").string(), server.url(path)});
  }
  std::vector<std::string> allPictures = {"--parallel", "--parallel-max",
                                          std::to_string(kPictures)};
  for (int d = 0; d < kDatasets; ++d)
    for (int p = 0; p < kPicturesPerDataset; ++p)
      allPictures.insert(allPictures.end(),
                         {"-o", (downloads / (std::to_string(d * 100 + p) + ".jpg")).string(),
                          server.url("/" + PicturePath(d, p))});

  double startupTotal = 0, sequenceTotal = 0, parallelTotal = 0;
  for (auto _ : state) {
    const double startup = StartToMainScene(server.url(), fps);
    if (startup < 0) {
      state.SkipWithError("the start-up never reached the main scene");
      break;
    }
    auto start = Clock::now();
    if (!testing_support::RunCurl(criticalPath)) {
      state.SkipWithError("curl failed on the critical path");
      break;
    }
    const double sequence = testing_support::MillisecondsSince(start);
    start = Clock::now();
    if (!testing_support::RunCurl(allPictures)) {
      state.SkipWithError("curl --parallel failed");
      break;
    }
    const double parallel = testing_support::MillisecondsSince(start);

    state.SetIterationTime(startup / 1000.0);
    startupTotal += startup;
    sequenceTotal += sequence;
    parallelTotal += parallel;
  }
  using benchmark::Counter;
  const double bound = sequenceTotal + parallelTotal;
  state.counters["startup_ms"] = Counter(startupTotal, Counter::kAvgIterations);
  state.counters["bound_ms"] = Counter(bound, Counter::kAvgIterations);
  state.counters["sequence_ms"] = Counter(sequenceTotal, Counter::kAvgIterations);
  state.counters["parallel_ms"] = Counter(parallelTotal, Counter::kAvgIterations);
  state.counters["ratio"] = bound > 0 ? startupTotal / bound : 0.0;
  // The same with the fixed wait of the connection check added to the bound.
  const double rounds = static_cast<double>(state.iterations());
  state.counters["ratio_with_check"] =
      bound > 0 ? startupTotal / (bound + kNetworkCheckMs * rounds) : 0.0;
}
BENCHMARK(BM_StartupToMainScene)
    ->ArgName("fps")
    ->Arg(60)
    ->Arg(240)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
