#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backends/web/curl_web_service.h"
#include "content_store/records/scene_utilities.h"
#include "engine/engine.h"
#include "localization/localization_data.h"
#include "localization/localization_manager.h"
#include "platform/capture_log_sink.h"
#include "platform/json/json_mapper.h"
#include "platform/log.h"
#include "support/fake_device.h"
#include "support/fake_web_service.h"
#include "support/temporary_folder.h"
#include "support/test_web_server.h"

namespace localization_test {

using platform::SystemLanguage;

inline std::string LanguageJson(std::string languageName, std::vector<LocalizationItem> items) {
  LocalizationData data{.languageName = std::move(languageName), .items = std::move(items)};
  return platform::ToJson(data);
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return std::move(content).str();
}

// Shipped, persistent and server folders, an engine over them and a language manager in it.
// With `Server::Loopback` the server folder is served on 127.0.0.1 through the real web service;
// with `Server::Scripted` requests go to a scripted service that answers 404 unless told
// otherwise, so frames alone decide when they finish.
class LocalizationWorld {
 public:
  enum class Server { Loopback, Scripted };

  explicit LocalizationWorld(Server server = Server::Loopback) {
    Orvanta::SceneManagement::SceneUtilities::debugEnabled = true;
    if (server == Server::Loopback) {
      server_ = std::make_unique<testing_support::TestWebServer>(served.path());
      Orvanta::SceneManagement::SceneUtilities::serverPath = server_->url();
      web_ = std::make_unique<platform::CurlWebService>();
    } else {
      Orvanta::SceneManagement::SceneUtilities::serverPath = "http://content.test";
      web_ = std::make_unique<platform::FakeWebService>();
    }
  }
  ~LocalizationWorld() {
    engine_.reset();
    Orvanta::SceneManagement::SceneUtilities::Reset();
  }

  void Ship(const std::string& file, const std::string& text) {
    WriteText(shipped / "LanguageData" / file, text);
  }
  void Store(const std::string& file, const std::string& text) { WriteText(Stored(file), text); }
  void Serve(const std::string& file, const std::string& text) {
    WriteText(served / "LanguageData" / file, text);
  }
  std::filesystem::path Stored(const std::string& file) const {
    return persistent / "LanguageData" / file;
  }
  std::string StoredText(const std::string& file) const { return ReadText(Stored(file)); }

  // A language file pair with one version, as shipped or as served.
  void ShipLanguage(const std::string& file, const std::string& json, int version) {
    Ship(file, json);
    Ship(file + ".version", std::to_string(version));
  }
  void ServeLanguage(const std::string& file, const std::string& json, int version) {
    Serve(file, json);
    Serve(file + ".version", std::to_string(version));
  }

  engine::Engine& Engine() {
    if (!engine_) {
      engine_ = std::make_unique<engine::Engine>(
          platform::Services{.web = web_.get(),
                             .device = &device,
                             .graphics = graphics,
                             .fonts = fonts,
                             .persistentDataPath = persistent.path(),
                             .streamingAssetsPath = shipped.path()});
    }
    return *engine_;
  }
  void DestroyEngine() { engine_.reset(); }
  // Set before the engine is made, to draw its frames.
  platform::GraphicsDevice* graphics = nullptr;
  platform::FontService* fonts = nullptr;

  // A manager on its own object, not yet started; the first frame starts it.
  LocalizationManager& AddManager(std::vector<SystemLanguage> supported,
                                  SystemLanguage defaultLanguage) {
    auto* manager = Engine().CreateGameObject("Localization").AddComponent<LocalizationManager>();
    manager->systemLanguages = std::move(supported);
    manager->defaultLanguage = defaultLanguage;
    manager->reloadText.Add([this] { ++reloads; });
    return *manager;
  }

  // Runs frames until `done` holds; transfers of the loopback server take wall time.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Engine().Tick(1.0 / 60);
      if (server_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Until `flows` loading flows have asked the server for their version.
  bool RunUntilVersionsChecked(int flows) {
    return RunUntil([&] { return CountLines("Remote Version of Language file <") >= flows; });
  }
  // A few more frames, long enough for work that should not happen to show itself.
  void Settle() {
    for (int i = 0; i < 30; ++i) {
      Engine().Tick(1.0 / 60);
      if (server_) std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  }

  int CountLines(std::string_view fragment) const {
    int count = 0;
    for (const auto& record : log->Records())
      if (record.message.find(fragment) != std::string::npos) ++count;
    return count;
  }
  std::size_t ServerRequests(const std::string& file) const {
    return server_->RequestCount("/LanguageData/" + file);
  }
  testing_support::TestWebServer& server() { return *server_; }
  platform::FakeWebService& scripted() { return static_cast<platform::FakeWebService&>(*web_); }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logGuard{log};
  testing_support::TemporaryFolder shipped;
  testing_support::TemporaryFolder persistent;
  testing_support::TemporaryFolder served;
  platform::FakeDevice device;
  int reloads = 0;

 private:
  std::unique_ptr<testing_support::TestWebServer> server_;
  std::unique_ptr<platform::WebService> web_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace localization_test
