// Time from the start to the main scene with 20 datasets of 10 missing 100 KB pictures each,
// on a loopback server that holds every answer for 50 ms, against a lower bound measured in
// the same round: the start-up's critical path of five delayed answers in sequence (manifest,
// start-up document, news, a description, a picture) fetched one after the other by curl, plus
// the time `curl --parallel` takes to fetch all the pictures from the same server. The start-up
// also waits a quarter of a second of frames before it reads the connection, which the bound
// leaves out: ratio_with_check adds that wait to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/web/curl_web_service.h"
#include "content/startup/initializer.h"
#include "content_store/bundles/asset_bundle_manifest.h"
#include "content_store/bundles/bundle_format.h"
#include "content_store/records/data_set_info.h"
#include "content_store/records/init_file.h"
#include "content_store/records/news_file.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/engine.h"
#include "engine/ui/slider.h"
#include "platform/json/json_mapper.h"
#include "support/curl_command.h"
#include "support/fake_device.h"
#include "support/memory_settings_store.h"
#include "support/temporary_folder.h"
#include "support/test_web_server.h"

namespace {

using namespace Orvanta::SceneManagement;
using Clock = std::chrono::steady_clock;
using testing_support::TemporaryFolder;
using testing_support::TestWebServer;

constexpr int kDatasets = 20;
constexpr int kPicturesPerDataset = 10;
constexpr int kPictures = kDatasets * kPicturesPerDataset;
constexpr std::size_t kPictureSize = 100 * 1024;
constexpr auto kAnswerDelay = std::chrono::milliseconds(50);
// The start-up reads the connection only after this many seconds of frames, whatever the server.
constexpr double kNetworkCheckMs = 250;

std::string DatasetName(int d) { return "Set" + std::to_string(d); }
std::string PicturePath(int d, int p) {
  return "Images/" + DatasetName(d) + "/" + std::to_string(p) + ".jpg";
}

void Write(const std::filesystem::path& file, const std::string& content) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

// The content tree: manifest, start-up document, news, descriptions and pictures.
void WriteServedContent(const std::filesystem::path& root) {
  const bundles::AssetBundleManifest manifest({{"content/set0/t0", bundles::VersionHash(1, 2)}});
  const std::string json = manifest.ToJson();
  const bundles::BundleEntry entry{"AssetBundleManifest", bundles::BundleObjectKind::Manifest,
                                   std::vector<std::uint8_t>(json.begin(), json.end())};
  const auto bundle = bundles::EncodeBundle(std::span(&entry, 1));
  Write(root / "Android/AssetBundles/AssetBundles",
        std::string(bundle.Value().begin(), bundle.Value().end()));

  InitFile init{.minVersion = "1.0", .pathToNewsFile = "News/news.json"};
  for (int d = 0; d < kDatasets; ++d) {
    DataSetInfo info{.datasetName = DatasetName(d), .title = DatasetName(d)};
    for (int p = 0; p < kPicturesPerDataset; ++p) {
      info.dataset.targets.push_back(
          {.name = "T" + std::to_string(p), .images = {{.path = PicturePath(d, p)}}});
      Write(root / PicturePath(d, p), std::string(kPictureSize, static_cast<char>('a' + p)));
    }
    Write(root / ("Datasets/" + info.datasetName + ".json"), platform::ToJson(info));
    init.pathsToAllDatasets.push_back(info.datasetName);
  }
  Write(root / "InitFile.json", platform::ToJson(init));
  Write(root / "News/news.json", platform::ToJson(NewsFile{.version = 1, .title = "News"}));
}

// One start of the application into its main scene, frames paced by wall time at `fps`, over
// fresh state: an empty storage folder and settings store and a new web service (a new process
// has no open connection). Returns the milliseconds, or a negative value when it never got there.
double StartToMainScene(const TestWebServer& server, int fps) {
  TemporaryFolder storage;
  platform::MemorySettingsStore store;
  platform::FakeDevice device;
  AssetBundleManager::ResetForTests();
  SceneUtilities::serverPath = server.url();

  const auto start = Clock::now();
  platform::CurlWebService web;  // default settings, as `orvanta run` has them
  engine::Engine engine(platform::Services{
      .web = &web, .settings = &store, .device = &device, .persistentDataPath = storage.path()});
  engine.scenes().Register("Startup", [](engine::Engine& e, engine::Scene& scene) {
    engine::GameObject& object = e.scenes().Create("Initializer", &scene);
    auto* initializer = object.AddComponent<Initializer>();
    initializer->loadingSlider = object.AddComponent<engine::Slider>();
    initializer->mainSceneName = "Main";
    return std::string();
  });
  engine.scenes().Register("Main", [](engine::Engine&, engine::Scene&) { return std::string(); });
  if (!engine.scenes().LoadSceneNow("Startup").empty()) return -1;

  const double step = 1.0 / fps;
  const auto frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step));
  auto next = Clock::now();
  while (engine.scenes().GetActiveScene().name() != "Main") {
    if (Clock::now() - start > std::chrono::seconds(60)) return -1;
    engine.Tick(step);
    next += frame;
    std::this_thread::sleep_until(next);
  }
  return testing_support::MillisecondsSince(start);
}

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
    const double startup = StartToMainScene(server, fps);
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
