/*
 * Builds a small tracked scene around the content loader and runs it against a scripted server,
 * with a store and a storage folder that live as long as the fixture. A test publishes bundles,
 * calls Start(), reports targets found or lost and ticks frames until the content is loaded, then
 * reads the drawn state, the text, the log and the request counts. Start() may be called again to
 * play a new process: engine, scene and registry are built anew, while the manifest entries,
 * stored records, cached bundles and request log carry over. Pointers taken from the scene are
 * valid only until the next Start().
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/loader/content_loader.h"
#include "content/loader/loader_types.h"
#include "content_store/bundles/asset_bundle_manifest.h"
#include "content_store/bundles/asset_bundles.h"
#include "content_store/bundles/bundle_format.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/engine.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "localization/localized_text.h"
#include "platform/capture_log_sink.h"
#include "support/fake_web_service.h"
#include "support/memory_settings_store.h"
#include "support/temporary_folder.h"
#include "tracking/listeners/base_event_listener.h"

namespace loader_test {

using namespace Orvanta::SceneManagement;

inline constexpr const char* kServer = "http://content.test";
// The key that a target "Cover" under the dataset object "magazine" leads to, in lower case.
inline constexpr const char* kKey = "content/magazine/cover";

// A bundle whose first object is a template: a content root with a model and, unless left out,
// a video anchor 0.3 units to the right of the target.
inline std::vector<std::uint8_t> ContentBundle(bool withVideo = true, const std::string& tag = "") {
  // The comma belongs to the optional part, so the component list stays valid JSON with or without
  // the anchor.
  const std::string video = withVideo ? R"({"type": "ContentVideoAnchor"},)" : "";
  const std::string json =
      R"({"name": "Content", "children": [{"name": "Video", "transform": {"localPosition": [0.3, 0, 0]},
      "components": [)" +
      video + R"({"type": "MeshFilter"}, {"type": "MeshRenderer"}]}]})";
  // The template is the same for every tag. Only the text entry changes, in name and body, which
  // gives the bundle another hash while it shows the same content.
  std::vector<bundles::BundleEntry> entries{
      {"Content", bundles::BundleObjectKind::Template, {json.begin(), json.end()}},
      {"note" + tag, bundles::BundleObjectKind::Text, {tag.begin(), tag.end()}}};
  auto bundle = bundles::EncodeBundle(entries);
  EXPECT_TRUE(bundle) << bundle.Error();
  return bundle.Value();
}

// An AR scene in small: dataset root "magazine", targets with a listener each, a content slot
// holding the loader (its text on a child) under every target's `content`; a scripted content
// server, a settings store and a storage folder (the bundle cache) that outlive restarts.
class ContentLoaderWorld : public ::testing::Test {
 protected:
  // Thirty frames a second, so the four seconds of the loader's glide take about 120 frames.
  static constexpr double kFrame = 1.0 / 30;

  // The types are registered before any engine exists, because the bundle's template names its
  // components as text. The debug flag is set after Reset(), so that the reset cannot undo it.
  ContentLoaderWorld() {
    RegisterLoaderTypes(engine::TypeRegistry::Instance());
    engine::RegisterRenderTypes(engine::TypeRegistry::Instance());
    engine::RegisterUiTypes(engine::TypeRegistry::Instance());
    Reset();
    SceneUtilities::debugEnabled = true;
  }
  ~ContentLoaderWorld() override {
    // The engine goes first, while the registry and the services its components may use are still
    // in place.
    engine.reset();
    Reset();
  }
  // This state is static and would otherwise leak from one test into the next.
  static void Reset() {
    AssetBundleManager::ResetForTests();
    SceneUtilities::Reset();
  }

  std::string BundleUrl(const std::string& key = kKey) const {
    return SceneUtilities::BuildAssetBundlesUri(kServer, key);
  }
  // Serves the bundle and lists it in this run's manifest.
  void Publish(const std::vector<std::uint8_t>& bundle, const std::string& key = kKey,
               std::optional<int> advertisedSize = std::nullopt) {
    platform::FakeWebResponse response{.body = std::string(bundle.begin(), bundle.end())};
    // The header stands apart from the body, so a bundle of a few hundred bytes can pass for one
    // of several megabytes.
    if (advertisedSize)
      response.headers.push_back({"Content-Length", std::to_string(*advertisedSize)});
    web->SetResponse(BundleUrl(key), response);
    // Appends without looking for the key. A test that publishes the same key again clears or
    // shortens the list itself.
    manifestEntries.push_back({key, bundles::VersionHash::Of(bundle)});
    // Rebuilt here as well as in Start(), so publishing works on either side of it.
    AssetBundleManager::mainManifest =
        std::make_shared<bundles::AssetBundleManifest>(manifestEntries);
  }
  // Call it after Start(), which puts the manifest back whenever entries are listed.
  void Offline() { AssetBundleManager::mainManifest = nullptr; }

  // Downloads (to memory or to a file) and size requests of the bundle.
  std::size_t Gets(const std::string& key = kKey) const { return Count(false, key); }
  std::size_t Heads(const std::string& key = kKey) const { return Count(true, key); }
  // Every kind of request that is not a size request counts as a download, and only addresses
  // under kServer are matched.
  std::size_t Count(bool head, const std::string& key) const {
    return std::ranges::count_if(web->requests(), [&](const platform::WebRequestInfo& info) {
      return (info.kind == platform::WebRequestKind::Head) == head && info.url == BundleUrl(key);
    });
  }

  // A new process and scene over the same store and storage; targets by name.
  void Start(std::vector<std::string> targets = {"Cover"}, bool autoLoad = false) {
    // The old engine has to go before the registry is reset and before its services are handed to
    // the next one.
    engine.reset();
    AssetBundleManager::ResetForTests();
    AssetBundleManager::serverPath = kServer;
    if (!manifestEntries.empty())
      AssetBundleManager::mainManifest =
          std::make_shared<bundles::AssetBundleManifest>(manifestEntries);
    engine = std::make_unique<engine::Engine>(platform::Services{
        .web = web.get(), .settings = &store, .persistentDataPath = storage.path()});
    // LoadLocals() reads the records through this store, so the store is set first.
    AssetBundleManager::settingsStore = &store;
    AssetBundleManager::LoadLocals();
    // These point into the engine that was just destroyed.
    listeners.clear();
    loaders.clear();
    engine::GameObject& dataset = engine->CreateGameObject("magazine");
    for (const std::string& name : targets) {
      engine::GameObject& target = engine->CreateGameObject(name);
      target.transform().SetParent(&dataset.transform(), false);
      auto* listener = target.AddComponent<BaseEventListener>();
      listener->autoLoadContent = autoLoad;
      engine::GameObject& content = engine->CreateGameObject("content");
      content.transform().SetParent(&target.transform(), false);
      listener->content = &content;
      engine::GameObject& slot = engine->CreateGameObject("ContentSlot");
      slot.transform().SetParent(&content.transform(), false);
      auto* loader = slot.AddComponent<ContentLoader>();
      engine::GameObject& text = engine->CreateGameObject("LoadingText");
      text.transform().SetParent(&slot.transform(), false);
      // Added before the localized text on the same object; Shown() reads the finished string from
      // here.
      text.AddComponent<engine::Text>();
      loader->loadingText = text.AddComponent<LocalizedText>();
      listeners.push_back(listener);
      loaders.push_back(loader);
    }
    // One frame lets the new components start before a test reports a target.
    Frames(1);
  }

  void Found(std::size_t target = 0) {
    // The tracked state is set before the event, so a listener of the event already sees the
    // target as found.
    listeners[target]->ContentOn(true);
    listeners[target]->ImageFound.Invoke();
  }
  void Lost(std::size_t target = 0) {
    listeners[target]->ContentOn(false);
    listeners[target]->ImageLost.Invoke();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->Tick(kFrame);
  }
  // The default of 400 frames is a little over 13 seconds, well above the glide of four. False
  // means that the limit was reached first.
  bool RunUntilShown(std::size_t target = 0, int maxFrames = 400) {
    return engine->RunUntil([&] { return loaders[target]->ContentLoaded(); }, maxFrames, kFrame);
  }
  // Whether the target's content model is drawn.
  bool ContentDrawn(std::size_t target = 0) const {
    engine::Transform* content = loaders[target]->GetContent();
    // Before the bundle is instantiated there is nothing to draw, which counts as not drawn.
    if (!content) return false;
    auto* renderer = content->gameObject().GetComponentInChildren<engine::MeshRenderer>();
    return renderer && renderer->enabled();
  }
  LocalizedText& Text(std::size_t target = 0) const { return *loaders[target]->loadingText; }
  std::string Shown(std::size_t target = 0) const {
    return Text(target).GetComponent<engine::Text>()->text();
  }
  bool Logged(const std::string& part) const { return log->Contains(part); }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  // Declared after the sink it installs, so it is taken down before the fixture lets go of the
  // sink.
  platform::ScopedLogSink logGuard{log};
  testing_support::TemporaryFolder storage;
  // The engine holds plain pointers to this service and to the store below. Both are declared
  // before it and so outlive it.
  std::unique_ptr<platform::FakeWebService> web = std::make_unique<platform::FakeWebService>();
  platform::MemorySettingsStore store;
  std::vector<bundles::AssetBundleManifest::Entry> manifestEntries;
  std::unique_ptr<engine::Engine> engine;
  std::vector<BaseEventListener*> listeners;
  std::vector<ContentLoader*> loaders;
};

}  // namespace loader_test
