// Content onto a found target end to end: the built orvanta against the packed sample on a
// loopback server, the Cover found by the scripted tracker. One data folder across runs, so that
// later runs see the bundle cache of the earlier ones.
#include <gtest/gtest.h>

#include <memory>

#include "app/content_tools/content_paths.h"
#include "content_tree_fixture.h"
#include "orvanta_process.h"
#include "platform/storage/file_system.h"
#include "support/test_web_server.h"

namespace app {
namespace {

using namespace testing_cli;

constexpr const char* kCube = "magazine/Cover/content/Content(Clone)/Cube";
constexpr const char* kLoadingText = "magazine/Cover/content/ContentSlot(Clone)/Marker/LoadingText";

// The cover is seen from 6 s of frame time on; its content glides in for 4 s.
constexpr const char* kTimeline =
    R"({"targets": {"Cover": [{"time": 6, "position": [0, 0, 0.5]}, {"time": 40, "lost": true}]}})";

// Into the AR scene, then `steps`, then back to Main.
std::string ArScript(const std::string& steps) {
  return R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "wait", "frames": 2}
{"do": "tap", "object": "Canvas/OpenAR"}
{"do": "wait-scene", "scene": "AR", "timeout": 5}
)" + steps +
         R"({"do": "key", "key": "back"}
{"do": "wait-scene", "scene": "Main", "timeout": 5}
)";
}

const std::string kShown =
    ArScript(R"({"do": "wait-log", "contains": "Done Animating", "timeout": 30}
{"do": "wait", "seconds": 0.5}
{"do": "check-enabled", "object": ")" +
             std::string(kCube) + R"(", "component": "MeshRenderer"}
{"do": "check-active", "object": ")" +
             std::string(kLoadingText) + R"(", "active": false}
)");

class ContentOnTargetRunTest : public testing_content::PackedSample {
 protected:
  void SetUp() override {
    PackedSample::SetUp();
    ASSERT_TRUE(platform::WriteTextFile(folder / "timeline.json", kTimeline));
    Serve(tree());
  }
  void Serve(const std::filesystem::path& root) {
    server.reset();
    server = std::make_unique<testing_support::TestWebServer>(root);
  }
  ProcessResult Run(const std::string& script) {
    EXPECT_TRUE(platform::WriteTextFile(folder / "script.jsonl", script));
    return RunOrvanta(
        {"run", "--server", server->url(), "--data", (folder / "data").string(), "--fps", "240",
         "--tracker", "scripted:" + (folder / "timeline.json").string(), "--script",
         (folder / "script.jsonl").string()},
        std::chrono::seconds(120));
  }
  std::size_t BundleGets() const { return server->RequestCount("/" + kCoverPath, "GET"); }

  const std::string kCoverPath =
      content_paths::BundlePath(content_paths::BundleKey("Magazine", "Cover"));
  std::unique_ptr<testing_support::TestWebServer> server;
};

TEST_F(ContentOnTargetRunTest,
       TheFirstFoundDownloadsTheNextRunReadsTheCacheAndAChangedBundleIsFetchedAgain) {
  ProcessResult run = Run(kShown);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(BundleGets(), 1u);

  server->ResetCounts();
  run = Run(kShown);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(server->RequestCount("/" + kCoverPath), 0u) << "neither a size request nor a download";

  // The Cover's template changed: a new version hash in the manifest.
  const std::filesystem::path changed = folder / "changed";
  std::filesystem::copy(testing_content::SampleAuthoringFolder(), changed,
                        std::filesystem::copy_options::recursive);
  std::string cover = platform::ReadTextFile(changed / "Templates/cover.json").Value();
  cover.replace(cover.find("[0.3, -0.45, -0.12]"), 19, "[0.2, -0.45, -0.12]");
  ASSERT_TRUE(platform::WriteTextFile(changed / "Templates/cover.json", cover));
  ASSERT_TRUE(PackContent(changed, folder / "tree2", validator).empty());
  Serve(folder / "tree2");
  run = Run(kShown);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(BundleGets(), 1u);
}

TEST_F(ContentOnTargetRunTest, AServerFailureShowsTheErrorTextAndALaterFoundRetries) {
  server->SetFault("/" + kCoverPath, testing_support::Fault::Status(500));
  ProcessResult run = Run(ArScript(
      R"({"do": "wait-log", "contains": "Encountered an error while downloading SceneAssetBundle", "timeout": 30}
{"do": "wait", "frames": 2}
{"do": "check-active", "object": ")" +
      std::string(kLoadingText) + R"("}
{"do": "check-text", "object": ")" +
      std::string(kLoadingText) +
      R"(", "equals": "The content could not be downloaded: HTTP/1.1 500 Internal Server Error"}
)"));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  server->ClearFault("/" + kCoverPath);
  run = Run(kShown);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace app
