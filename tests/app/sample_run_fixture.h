#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content_tree_fixture.h"
#include "orvanta_process.h"
#include "platform/storage/file_system.h"
#include "support/test_web_server.h"

namespace app::testing_cli {

// Every "$P" of a script stands for `path`.
inline std::string WithPath(std::string script, const std::string& path) {
  for (auto at = script.find("$P"); at != std::string::npos; at = script.find("$P", at))
    script.replace(at, 2, path);
  return script;
}

// The built orvanta against the packed sample on a loopback server, at 30 frames a second on a
// 360x640 screen without sound output, playing a run script.
class SampleRunTest : public testing_content::PackedSample {
 protected:
  void SetUp() override {
    PackedSample::SetUp();
    server = std::make_unique<testing_support::TestWebServer>(tree());
  }
  // With the scripted tracker following `timeline`.
  ProcessResult Run(const std::string& timeline, const std::string& script) {
    EXPECT_TRUE(platform::WriteTextFile(folder / "timeline.json", timeline));
    return Run({"--tracker", "scripted:" + (folder / "timeline.json").string()}, script);
  }
  ProcessResult Run(std::vector<std::string> options, const std::string& script,
                    std::chrono::seconds limit = std::chrono::seconds(120)) {
    EXPECT_TRUE(platform::WriteTextFile(folder / "script.jsonl", script));
    std::vector<std::string> args = {"run",
                                     "--server",
                                     server->url(),
                                     "--data",
                                     (folder / "data").string(),
                                     "--fps",
                                     "30",
                                     "--size",
                                     "360x640",
                                     "--mute",
                                     "--script",
                                     (folder / "script.jsonl").string()};
    args.insert(args.end(), options.begin(), options.end());
    return RunOrvanta(args, limit);
  }

  std::unique_ptr<testing_support::TestWebServer> server;
};

}  // namespace app::testing_cli
