/*
 * Runs the application's start-up scene against scripted web answers, so a test can check what a
 * start requests, stores and shows. A test scripts the answers and seeds the store or the storage
 * folder, then calls Start, which builds a fresh engine and loads the scene. RunUntilMainScene
 * then drives the frames, and the splash events heard meanwhile end up in a map owned by the
 * fixture. Restart repeats this with the same store and folder but a new web service, so answers
 * have to be scripted again and request counts begin at zero.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/codec/opencv_image_codec.h"
#include "content/startup/initializer.h"
#include "content_store/bundles/asset_bundle_manifest.h"
#include "content_store/bundles/bundle_format.h"
#include "content_store/records/data_set_info.h"
#include "content_store/records/init_file.h"
#include "content_store/records/news_file.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "content_store/registry/serializer.h"
#include "engine/engine.h"
#include "engine/ui/slider.h"
#include "guide/call_from_code_trigger.h"
#include "guide/guide_listener.h"
#include "guide/guide_manager.h"
#include "localization/localized_text.h"
#include "platform/capture_log_sink.h"
#include "platform/json/json_mapper.h"
#include "platform/storage/file_system.h"
#include "support/fake_device.h"
#include "support/fake_web_service.h"
#include "support/memory_settings_store.h"
#include "support/temporary_folder.h"

namespace startup_test {

using namespace Orvanta::SceneManagement;

// Has no trailing slash: Answer and Requests add it, so the paths passed to them must not begin
// with one.
inline constexpr const char* kServer = "http://content.test";

// How often each splash event was heard; kept by the world, so it outlives the scene.
using EventCounts = std::map<std::string, int>;

// Hears the guide events of the splash triggers.
class SplashProbe : public engine::Component {
 public:
  // Takes at most four event names, because Listener has four methods to hand out; the world
  // passes three.
  SplashProbe(EventCounts& counts, std::vector<std::string> events)
      : Component(false), counts_(counts), events_(std::move(events)) {}

 protected:
  void OnEnable() override {
    // The position in events_ chooses the method, so the list must keep its order once the
    // listeners are registered.
    for (std::size_t i = 0; i < events_.size(); ++i)
      GuideManager::StartListening(events_[i], Listener(i), &gameObject(), 0);
  }

 private:
  // One method per event, so that each registration is told apart.
  template <int I>
  void Heard() {
    // The first hearing creates the entry at zero and raises it to 1; an event that was not heard
    // has no entry.
    ++counts_[events_[I]];
  }
  GuideListener Listener(std::size_t i) {
    // Turns a run-time index into a template argument: i = 2 picks Heard<2>, which counts
    // events_[2], the please-update event in the world's list. A fifth event needs a fifth entry
    // here.
    static constexpr void (SplashProbe::*kHeard[])() = {
        &SplashProbe::Heard<0>, &SplashProbe::Heard<1>, &SplashProbe::Heard<2>,
        &SplashProbe::Heard<3>};
    return GuideListener(this, kHeard[i]);
  }

  // Refers to the world's map, which must outlive the probe.
  EventCounts& counts_;
  std::vector<std::string> events_;
};

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// A target with one picture at `path`.
inline TargetInfo Target(std::string name, std::vector<std::string> paths) {
  // Each path becomes an image of its own, so two paths give two images that share the name
  // "picture" and differ only in path.
  TargetInfo target{.name = std::move(name)};
  for (auto& path : paths) target.images.push_back({.path = std::move(path), .name = "picture"});
  return target;
}

// The name also becomes part of the address under which ServeContent offers the description, so
// names must differ within one test.
inline DataSetInfo Dataset(std::string name, std::vector<TargetInfo> targets) {
  return {
      .datasetName = name, .title = name + " title", .dataset = {.targets = std::move(targets)}};
}

// One start of the application against a scripted content server ("http://content.test"),
// with a settings store and a storage folder that outlive it: Restart() is the next start of
// the process. The start-up scene holds the Initializer (with its slider and loading text on
// its own object, so that they stay readable after the main scene replaced the start-up
// scene), a guide manager and the three splash triggers, whose events the world counts.
class StartupWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  // Static state may be left over from an earlier test in the same process, so it is reset before
  // the server path is set; the other way round, the reset could undo the setting.
  StartupWorld() {
    ResetClassWideState();
    SceneUtilities::serverPath = kServer;
    SceneUtilities::debugEnabled = true;
  }
  // Member order would destroy the engine only after this body, so it is dropped explicitly: the
  // scene has to be gone before the static state it works with is reset.
  ~StartupWorld() override {
    engine.reset();
    ResetClassWideState();
  }

  // Restart resets only the first of these three, so the server path set by the constructor holds
  // across restarts.
  static void ResetClassWideState() {
    AssetBundleManager::ResetForTests();
    SceneUtilities::Reset();
    Initializer::contentServerError.clear();
  }

  // ---- The content server -----------------------------------------------------------------

  void Answer(const std::string& path, platform::FakeWebResponse response) {
    web->SetResponse(std::string(kServer) + "/" + path, std::move(response));
  }
  // Covers plain successful answers; a transport error or an HTTP status has to go through Answer.
  void Serve(const std::string& path, const std::string& body, int delayPolls = 0) {
    Answer(path, {.body = body, .delayPolls = delayPolls});
  }
  // Lists one bundle, but sets no answer for that bundle's own file. A failed ASSERT leaves only
  // this helper: the test is marked as failed, yet ServeContent carries on.
  void ServeManifest() {
    const bundles::AssetBundleManifest manifest(
        {{"content/magazine/cover", bundles::VersionHash(1, 2)}});
    const bundles::BundleEntry entry{"AssetBundleManifest", bundles::BundleObjectKind::Manifest,
                                     Bytes(manifest.ToJson())};
    auto bundle = bundles::EncodeBundle(std::span(&entry, 1));
    ASSERT_TRUE(bundle) << bundle.Error();
    Serve("Android/AssetBundles/AssetBundles",
          std::string(bundle.Value().begin(), bundle.Value().end()));
  }
  // The manifest, the start-up document naming the datasets, their descriptions and pictures.
  void ServeContent(const std::vector<DataSetInfo>& datasets, std::string minVersion = "1.0") {
    ServeManifest();
    InitFile init{.minVersion = std::move(minVersion)};
    // One dataset with one target and two picture paths sets five answers in all: manifest,
    // start-up document, description and two pictures.
    for (const auto& dataset : datasets) {
      init.pathsToAllDatasets.push_back(dataset.datasetName);
      Serve("Datasets/" + dataset.datasetName + ".json", platform::ToJson(dataset));
      for (const auto& target : dataset.dataset.targets)
        for (const auto& image : target.images) Serve(image.path, Picture(image.path));
    }
    // Copied after the loop, when the list is complete, so both lists name the same datasets. A
    // test that needs them to differ must serve its own InitFile.json.
    init.pathsToLoadedDatasets = init.pathsToAllDatasets;
    Serve("InitFile.json", platform::ToJson(init));
  }
  // A PNG told apart by `seed`: its width and its colour come from it.
  std::string Picture(const std::string& seed) const {
    // The width runs from 1 to 7: a seed of 9 characters gives 1 + 9 % 7 = 3 pixels, hence 12
    // colour bytes. An empty seed still gives one pixel, so the modulo below never divides by
    // zero.
    platform::Image image{.width = 1 + static_cast<int>(seed.size() % 7), .height = 1};
    // Starts as opaque white; the seed's characters are then folded in by XOR, wrapping round when
    // the seed is longer than the buffer.
    image.rgba.assign(static_cast<std::size_t>(image.width) * 4, 0xff);
    for (std::size_t i = 0; i < seed.size(); ++i)
      image.rgba[i % image.rgba.size()] ^= static_cast<std::uint8_t>(seed[i]);
    auto png = codec.EncodePng(image);
    EXPECT_TRUE(png) << png.Error();
    return png ? std::string(png.Value().begin(), png.Value().end()) : std::string();
  }
  // A missing file and an empty one both give an empty string; PictureOnDevice tells them apart.
  std::string OnDevice(const std::string& path) const {
    const auto bytes = platform::ReadFileBytes(storage / path);
    return bytes ? std::string(bytes.Value().begin(), bytes.Value().end()) : std::string();
  }
  // Counts since the last Restart, which replaces the web service.
  std::size_t Requests(const std::string& path) const {
    return web->RequestCount(std::string(kServer) + "/" + path);
  }

  // ---- Stored state -------------------------------------------------------------------------

  template <class T>
  void Put(std::string_view key, const T& record) {
    store.SetString(key, Serializer::SaveToString(record));
  }
  // Gives nullopt both for an absent key and for stored text that does not load as a T.
  template <class T>
  std::optional<T> Stored(std::string_view key) const {
    if (!store.HasKey(key)) return std::nullopt;
    platform::Result<T> record = Serializer::LoadFromString<T>(store.GetString(key));
    return record ? std::optional<T>(record.Value()) : std::nullopt;
  }
  // Writes plain text, not a PNG, so OnDevice shows whether the file was left alone or replaced by
  // a served picture. The parent folder is made first, because the path may contain subfolders.
  void PutPicture(const std::string& path) {
    ASSERT_TRUE(platform::CreateFolder((storage / path).parent_path()));
    ASSERT_TRUE(platform::WriteTextFile(storage / path, "stored " + path));
  }
  bool PictureOnDevice(const std::string& path) const {
    return platform::FileExists(storage / path);
  }

  // ---- Runs ---------------------------------------------------------------------------------

  // Loads the start-up scene; `configure` may add to the Initializer's object before it starts.
  void Start(const std::function<void(engine::GameObject&)>& configure = {}) {
    // Without this the old engine would still be alive while the new one is built, since the
    // assignment below frees it only afterwards.
    engine.reset();
    engine =
        std::make_unique<engine::Engine>(platform::Services{.web = web.get(),
                                                            .settings = &store,
                                                            .device = &device,
                                                            .imageCodec = &codec,
                                                            .persistentDataPath = storage.path()});
    // Captures `configure` by value, as the caller's function may be a temporary while the engine
    // keeps this loader. An empty string returned from a loader means success, which the ASSERT
    // below relies on.
    engine->scenes().Register("Startup",
                              [this, configure](engine::Engine& e, engine::Scene& scene) {
                                BuildStartupScene(e, scene, configure);
                                return std::string();
                              });
    // An empty scene is enough, because InMainScene looks only at the active scene's name.
    engine->scenes().Register("Main",
                              [](engine::Engine&, engine::Scene&) { return std::string(); });
    ASSERT_EQ(engine->scenes().LoadSceneNow("Startup"), "");
  }
  // The next start of the process: the class-wide registry forgets, the store and folder stay.
  void Restart(const std::function<void(engine::GameObject&)>& configure = {}) {
    // The engine holds a raw pointer to the web service, so it must go before that service is
    // replaced below.
    engine.reset();
    AssetBundleManager::ResetForTests();
    web = std::make_unique<platform::FakeWebService>();
    // Makes Heard count the new start alone.
    events.clear();
    Start(configure);
  }

  // Needs an earlier Start, as there is no engine before it.
  bool InMainScene() const { return engine->scenes().GetActiveScene().name() == "Main"; }
  // Returns false when the frames run out first; the default 600 frames of 1/60 second make ten
  // seconds of simulated time.
  bool RunUntilMainScene(int maxFrames = 600) {
    return engine->RunUntil([this] { return InMainScene(); }, maxFrames, kFrame);
  }
  // Looks the event up with find, as indexing would add an entry and could not be used in a const
  // method.
  int Heard(const std::string& event) const {
    const auto found = events.find(event);
    return found == events.end() ? 0 : found->second;
  }

  // The names begin with the trigger objects' names in BuildStartupScene, and the bracketed number
  // is one less than the count given there: 2 goes with [1], 1 with [0]. Change both places
  // together.
  static inline const std::string kNoContent = "NoContentSplash_OnCalledFromCode_[1]";
  static inline const std::string kNoInternet = "NoInternetSplash_OnCalledFromCode_[1]";
  static inline const std::string kPleaseUpdate = "PleaseUpdateSplash_OnCalledFromCode_[0]";

  // Declared ahead of the other members, so the sink is in place before they are built and is
  // still there while they are destroyed.
  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logGuard{log};
  testing_support::TemporaryFolder storage;
  // Held by pointer so that Restart can swap it, unlike the store and the folder, which must
  // persist.
  std::unique_ptr<platform::FakeWebService> web = std::make_unique<platform::FakeWebService>();
  platform::MemorySettingsStore store;
  platform::FakeDevice device;
  platform::OpenCvImageCodec codec;
  EventCounts events;
  // Comes after everything its services point to, so it is also destroyed before them.
  std::unique_ptr<engine::Engine> engine;
  // This and the two pointers below are null until Start builds the scene, and each Start sets
  // them anew. They belong to the engine, so a copy kept from before a Restart no longer points to
  // a live object.
  Initializer* initializer = nullptr;
  engine::Slider* slider = nullptr;
  LocalizedText* loadingText = nullptr;

 private:
  void BuildStartupScene(engine::Engine& e, engine::Scene& scene,
                         const std::function<void(engine::GameObject&)>& configure) {
    // Created first, so the manager is there when the probe registers its listeners.
    e.scenes().Create("GuideManager", &scene).AddComponent<GuideManager>();
    engine::GameObject& object = e.scenes().Create("Initializer", &scene);
    initializer = object.AddComponent<Initializer>();
    slider = object.AddComponent<engine::Slider>();
    loadingText = object.AddComponent<LocalizedText>();
    // Must match the name registered in Start and the one InMainScene compares with.
    initializer->mainSceneName = "Main";
    initializer->loadingSlider = slider;
    initializer->loadingText = loadingText;
    initializer->noContentSplashTrigger = Trigger(e, scene, "NoContentSplash", 2);
    initializer->noInternetSplashTrigger = Trigger(e, scene, "NoInternetSplash", 2);
    initializer->pleaseUpdateSplashTrigger = Trigger(e, scene, "PleaseUpdateSplash", 1);
    e.scenes()
        .Create("Probe", &scene)
        .AddComponent<SplashProbe>(events, std::vector{kNoContent, kNoInternet, kPleaseUpdate});
    // Runs last, so a test can override any of the fields set above as well as add components.
    if (configure) configure(object);
  }
  static CallFromCodeTrigger* Trigger(engine::Engine& e, engine::Scene& scene, const char* name,
                                      int count) {
    auto* trigger = e.scenes().Create(name, &scene).AddComponent<CallFromCodeTrigger>();
    trigger->numberOfTriggers = count;
    return trigger;
  }
};

}  // namespace startup_test
