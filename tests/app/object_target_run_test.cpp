// The sample's printed box end to end: the AR scene's object tracker (the real one) finds the box
// that a synthetic camera shows, and the box's label is drawn where the box is.
#include <gtest/gtest.h>

#include <memory>

#include "content_tree_fixture.h"
#include "orvanta_process.h"
#include "platform/storage/file_system.h"
#include "support/test_web_server.h"

namespace app {
namespace {

using namespace testing_cli;

// The box is seen from frame 150 to 400 (5 s to 13 s at 30 frames a second), 0.35 ahead and 0.02
// below the camera's axis, turned 20° about its upright axis. Its label floats 0.075 above its
// centre: at 0.055 above the axis, on the 360x640 screen (60° high; screen points count from the
// bottom) its middle is at (180, 407) and its plate (0.1 x 0.036) covers x 101..259, y 379..435.
// The tracked pose may tilt it a little (the box is seen nearly face on, where its tilt is least
// certain), so the checked points lie on the plate's rim beside the lettering, well inside its
// edges: near its lower edge on the left and its upper edge on the right.
class ObjectTargetRunTest : public testing_content::PackedSample {};

TEST_F(ObjectTargetRunTest, TheObjectTrackerFindsTheSampleBoxAndItsLabelFollowsIt) {
  auto server = std::make_unique<testing_support::TestWebServer>(tree());
  const std::string model =
      (testing_content::SampleAuthoringFolder() / "Objects/giftbox.obj").string();
  ASSERT_TRUE(platform::WriteTextFile(
      folder / "scene.json", R"({"width": 360, "height": 640, "fov": 60, "fps": 30, "frames": 400,
    "seed": 5, "pages": [{"model": ")" +
                                 model + R"(", "name": "giftbox", "width": 1,
    "path": [{"frame": 150, "position": [0, -0.02, 0.35], "rotation": [0, 20, 0]},
             {"frame": 400, "position": [0, -0.02, 0.35], "rotation": [0, 20, 0]}]}]})"));
  ASSERT_TRUE(platform::WriteTextFile(folder / "script.jsonl",
                                      R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "tap", "object": "Canvas/Layout/OpenAR"}
{"do": "wait-scene", "scene": "AR", "timeout": 5}
{"do": "wait-log", "contains": "Load target: GiftBox", "timeout": 10}
{"do": "check-pixel", "at": [128, 385], "color": "#FFD21F", "tolerance": 24, "matches": false}
{"do": "wait", "frames": 1, "time": 9}
{"do": "screenshot", "file": ")" + (folder / "found.png").string() +
                                          R"("}
{"do": "check-pixel", "at": [128, 385], "color": "#FFD21F", "tolerance": 24}
{"do": "check-pixel", "at": [250, 390], "color": "#FFD21F", "tolerance": 24}
{"do": "check-pixel", "at": [250, 422], "color": "#FFD21F", "tolerance": 24}
{"do": "check-pixel", "at": [180, 310], "color": "#FFD21F", "tolerance": 24, "matches": false}
{"do": "key", "key": "back"}
{"do": "wait-scene", "scene": "Main", "timeout": 5}
)"));
  const ProcessResult run = RunOrvanta(
      // --debug: the script waits for the target's loading line.
      {"run", "--debug", "--server", server->url(), "--data", (folder / "data").string(), "--fps",
       "30", "--size", "360x640", "--camera", "synthetic:" + (folder / "scene.json").string(),
       "--script", (folder / "script.jsonl").string()},
      std::chrono::seconds(120));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(platform::FileExists(folder / "found.png"));
}

}  // namespace
}  // namespace app
