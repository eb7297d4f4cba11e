// Time from a target's first found to its content shown, for a 5 MB bundle not yet cached, on a
// loopback server that holds every answer for 50 ms, against a bound measured in the same round:
// one delayed answer (the size request) plus curl fetching the same bundle. The loader's own
// animation (the 4 s glide to the video; the template here has no loading animation) is frame
// time, paced at 60 or 240 frames a second; ratio leaves it out: (shown - glide) / bound, goal
// <= 1.2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "backends/web/curl_web_service.h"
#include "content/loader/content_loader.h"
#include "content/loader/loader_types.h"
#include "content_store/bundles/asset_bundle_manifest.h"
#include "content_store/bundles/bundle_format.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/engine.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/render_types.h"
#include "support/curl_command.h"
#include "support/memory_settings_store.h"
#include "support/temporary_folder.h"
#include "support/test_web_server.h"
#include "tracking/listeners/base_event_listener.h"

namespace {

using namespace Orvanta::SceneManagement;
using Clock = std::chrono::steady_clock;
using testing_support::TemporaryFolder;
using testing_support::TestWebServer;

constexpr const char* kKey = "content/magazine/cover";
constexpr std::size_t kPayload = 5 * 1000 * 1000;
constexpr auto kAnswerDelay = std::chrono::milliseconds(50);

// A template with a video anchor and 5 MB of text that does not compress.
std::vector<std::uint8_t> LargeBundle() {
  const std::string json = R"({"name": "Content", "children": [{"name": "Video",
      "components": [{"type": "ContentVideoAnchor"}, {"type": "MeshFilter"}, {"type": "MeshRenderer"}]}]})";
  std::mt19937 random(7);
  std::vector<std::uint8_t> payload(kPayload);
  for (auto& byte : payload) byte = static_cast<std::uint8_t>('!' + random() % 90);
  const std::vector<bundles::BundleEntry> entries{
      {"Content", bundles::BundleObjectKind::Template, {json.begin(), json.end()}},
      {"payload", bundles::BundleObjectKind::Text, std::move(payload)}};
  return bundles::EncodeBundle(entries).Value();
}

struct Shown {
  double milliseconds = -1;  // negative: it never showed
  int frames = 0;            // played from the found on, the one that showed it included
};

// One process that finds the target once.
Shown FoundToShown(const TestWebServer& server, const bundles::AssetBundleManifest& manifest,
                   int fps) {
  TemporaryFolder storage;
  platform::MemorySettingsStore store;
  AssetBundleManager::ResetForTests();
  AssetBundleManager::serverPath = server.url();
  AssetBundleManager::settingsStore = &store;
  AssetBundleManager::mainManifest = std::make_shared<bundles::AssetBundleManifest>(manifest);
  platform::CurlWebService web;
  engine::Engine engine(
      platform::Services{.web = &web, .settings = &store, .persistentDataPath = storage.path()});

  engine::GameObject& dataset = engine.CreateGameObject("magazine");
  engine::GameObject& target = engine.CreateGameObject("Cover");
  target.transform().SetParent(&dataset.transform(), false);
  auto* listener = target.AddComponent<BaseEventListener>();
  listener->autoLoadContent = true;
  engine::GameObject& content = engine.CreateGameObject("content");
  content.transform().SetParent(&target.transform(), false);
  listener->content = &content;
  engine::GameObject& slot = engine.CreateGameObject("ContentSlot");
  slot.transform().SetParent(&content.transform(), false);
  auto* loader = slot.AddComponent<ContentLoader>();
  const double step = 1.0 / fps;
  engine.Tick(step);

  const auto start = Clock::now();
  listener->ContentOn(true);
  listener->ImageFound.Invoke();
  const auto frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step));
  // Timed when the frame that shows the content has run, not after the pause that follows it.
  auto next = Clock::now();
  for (int frames = 1;; ++frames) {
    if (Clock::now() - start > std::chrono::seconds(60)) return {};
    engine.Tick(step);
    if (loader->ContentLoaded()) return {testing_support::MillisecondsSince(start), frames};
    next += frame;
    std::this_thread::sleep_until(next);
  }
}

void BM_FoundToContentShown(benchmark::State& state) {
  RegisterLoaderTypes(engine::TypeRegistry::Instance());
  engine::RegisterRenderTypes(engine::TypeRegistry::Instance());
  SceneUtilities::debugEnabled = false;
  TemporaryFolder served;
  TemporaryFolder downloads;
  const std::vector<std::uint8_t> bundle = LargeBundle();
  const std::filesystem::path file = served / "Android/AssetBundles" / kKey;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bundle.data()),
             static_cast<std::streamsize>(bundle.size()));
  const bundles::AssetBundleManifest manifest({{kKey, bundles::VersionHash::Of(bundle)}});
  TestWebServer server(served.path());
  server.SetDelay(kAnswerDelay);
  const std::string address = SceneUtilities::BuildAssetBundlesUri(server.url(), kKey);

  const int fps = static_cast<int>(state.range(0));
  double shownTotal = 0, boundTotal = 0, framesTotal = 0;
  for (auto _ : state) {
    const Shown shown = FoundToShown(server, manifest, fps);
    if (shown.milliseconds < 0) {
      state.SkipWithError("the content was never shown");
      break;
    }
    const auto start = Clock::now();
    if (!testing_support::RunCurl({"-o", (downloads / "bundle").string(), address})) {
      state.SkipWithError("curl failed");
      break;
    }
    const double bound = testing_support::MillisecondsSince(start) + kAnswerDelay.count();
    state.SetIterationTime(shown.milliseconds / 1000.0);
    shownTotal += shown.milliseconds;
    framesTotal += shown.frames;
    boundTotal += bound;
  }
  using benchmark::Counter;
  const double glide = ContentLoader::MOVE_SECONDS * 1000 * static_cast<double>(state.iterations());
  state.counters["bundle_bytes"] = static_cast<double>(bundle.size());
  state.counters["shown_ms"] = Counter(shownTotal, Counter::kAvgIterations);
  state.counters["bound_ms"] = Counter(boundTotal, Counter::kAvgIterations);
  state.counters["glide_ms"] = ContentLoader::MOVE_SECONDS * 1000;
  // What the chain costs in frames beyond the glide's own: the waits for the two answers, the
  // object load (a later frame) and the frame that shows the content.
  state.counters["frames_past_glide"] = Counter(
      framesTotal - ContentLoader::MOVE_SECONDS * fps * static_cast<double>(state.iterations()),
      Counter::kAvgIterations);
  state.counters["ratio"] = boundTotal > 0 ? (shownTotal - glide) / boundTotal : 0.0;
}
BENCHMARK(BM_FoundToContentShown)
    ->ArgName("fps")
    ->Arg(60)
    ->Arg(240)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
