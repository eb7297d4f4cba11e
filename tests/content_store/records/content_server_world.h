/*
 * Lets tests fetch content with a real engine over a loopback connection. A test writes files with
 * Serve, passes a coroutine to Run and then looks at the log, the server's request counts or the
 * engine.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "backends/web/curl_web_service.h"
#include "content_store/records/scene_utilities.h"
#include "engine/engine.h"
#include "platform/capture_log_sink.h"
#include "platform/storage/file_system.h"
#include "routine_runner.h"
#include "support/temporary_folder.h"
#include "support/test_web_server.h"

namespace records_test {

// A content server on 127.0.0.1 serving `served`, reached through the real web service, and an
// engine whose persistent storage folder is `storage`.
class ContentServerWorld : public ::testing::Test {
 protected:
  // The state is static and outlives a fixture, so it is reset before the test and again after it.
  ContentServerWorld() { Orvanta::SceneManagement::SceneUtilities::Reset(); }
  ~ContentServerWorld() override { Orvanta::SceneManagement::SceneUtilities::Reset(); }

  // A failed ASSERT leaves only this function, so the calling test carries on.
  void Serve(const std::string& path, std::span<const std::uint8_t> content) {
    const std::filesystem::path file = served / path;
    ASSERT_TRUE(platform::CreateFolder(file.parent_path()));
    ASSERT_TRUE(platform::WriteFileBytes(file, content));
  }
  void Serve(const std::string& path, const std::string& text) {
    Serve(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  bool Run(engine::Routine routine) { return runner.RunToEndOverNetwork(std::move(routine)); }

  // Order matters: the log is captured before server and engine exist and until they are gone, and
  // the engine needs web and storage first.
  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logGuard{log};
  testing_support::TemporaryFolder served;
  testing_support::TemporaryFolder storage;
  testing_support::TestWebServer server{served.path()};
  platform::CurlWebService web;
  engine::Engine engine{{.web = &web, .persistentDataPath = storage.path()}};
  RoutineRunner runner{engine};
};

}  // namespace records_test
