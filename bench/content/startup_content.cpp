/*
 * Prepares a folder of content for a server and times a start of the application against such a
 * server. The writer uses the same name helpers for the JSON records and for the files on disk, so
 * the paths a client reads from the records lead to real files. The timed run builds its own
 * services and engine but also sets static state of the content classes, so runs in one process
 * must follow one another.
 */
#include "startup_content.h"

#include <filesystem>
#include <fstream>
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

namespace startup_bench {

std::string DatasetName(int d) { return "Set" + std::to_string(d); }
std::string PicturePath(int d, int p) {
  return "Images/" + DatasetName(d) + "/" + std::to_string(p) + ".jpg";
}

namespace {

using namespace Orvanta::SceneManagement;
using Clock = std::chrono::steady_clock;

// Parent folders come first because an output stream doesn't create them. The temporary stream
// closes at the end of its statement, which flushes the file before the return.
void Write(const std::filesystem::path& file, const std::string& content) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

}  // namespace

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
      // The bytes are one repeated letter, 'a' for picture 0 up to 'j' for picture 9, so equal
      // positions in different datasets differ in path only.
      Write(root / PicturePath(d, p), std::string(kPictureSize, static_cast<char>('a' + p)));
    }
    Write(root / ("Datasets/" + info.datasetName + ".json"), platform::ToJson(info));
    // Lists the bare name, such as "Set0", though the file is Datasets/Set0.json.
    init.pathsToAllDatasets.push_back(info.datasetName);
  }
  Write(root / "InitFile.json", platform::ToJson(init));
  Write(root / "News/news.json", platform::ToJson(NewsFile{.version = 1, .title = "News"}));
}

double StartToMainScene(const std::string& server, int fps, const platform::WebSettings& settings) {
  // Declared before the engine, which holds pointers to them, so they are destroyed after it.
  testing_support::TemporaryFolder storage;
  platform::MemorySettingsStore store;
  platform::FakeDevice device;
  AssetBundleManager::ResetForTests();
  SceneUtilities::serverPath = server;

  // Starts before the web service and engine exist, so constructing them counts.
  const auto start = Clock::now();
  platform::CurlWebService web(settings);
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
    // Checked between ticks, so one long tick can overrun the limit.
    if (Clock::now() - start > std::chrono::seconds(60)) return -1;
    engine.Tick(step);
    // Deadlines advance by a fixed step: at 50 fps a 30 ms tick leaves the deadline 10 ms past,
    // the sleep returns at once and later frames catch up.
    next += frame;
    std::this_thread::sleep_until(next);
  }
  // The scene is checked after the sleep, so the result includes the last frame's wait.
  return testing_support::MillisecondsSince(start);
}

}  // namespace startup_bench
