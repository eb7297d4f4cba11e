// The AR scene end to end: the built orvanta from the start-up into Main, into AR by its control,
// the sample's cover found and lost by the scripted tracker, and back to Main with the back key,
// all driven and checked by a run script.
#include <gtest/gtest.h>

#include <memory>

#include "ar_run_script.h"
#include "content_tree_fixture.h"
#include "orvanta_process.h"
#include "platform/storage/file_system.h"
#include "support/test_web_server.h"

namespace app {
namespace {

using namespace testing_cli;

constexpr const char* kSlot = "magazine/Cover/content/ContentSlot(Clone)/Marker";

// The cover is seen from 6 s of frame time to 9 s, 3 units ahead and 0.3 to the right: on the
// 720x1280 screen its slot's marker (1 x 1.4 units) covers x 286..656, y 382..898, and up to 74
// pixels higher while it glides to the content's video (0.2 units up); the checked points stay
// clear of its loading text, which rises with it over the lower half. The start-up
// reaches the AR scene well before (its requests to loopback end within a few frames, and the
// runs are unpaced: time is the frames' own); keys by time do not depend on when the AR engine
// starts counting frames.
constexpr const char* kTimeline =
    R"({"targets": {"Cover": [{"time": 6, "position": [0.3, 0, 3]}, {"time": 9, "lost": true}]}})";

class ArSceneRunTest : public testing_content::PackedSample {
 protected:
  void SetUp() override {
    PackedSample::SetUp();
    server = std::make_unique<testing_support::TestWebServer>(tree());
    ASSERT_TRUE(platform::WriteTextFile(folder / "timeline.json", kTimeline));
  }
  ProcessResult Run(const std::string& script) {
    EXPECT_TRUE(platform::WriteTextFile(folder / "script.jsonl", script));
    // The target loading and the camera-less session are diagnostic lines.
    return RunOrvanta({"run", "--unpaced", "--debug", "--server", server->url(), "--data",
                       (folder / "data").string(), "--fps", "30", "--tracker",
                       "scripted:" + (folder / "timeline.json").string(), "--script",
                       (folder / "script.jsonl").string()});
  }

  std::unique_ptr<testing_support::TestWebServer> server;
};

TEST_F(ArSceneRunTest, TheCoverSwitchesItsSlotOnWhileSeenAndTheBackKeyReturnsToMain) {
  const std::string slot = kSlot;
  const ProcessResult run = Run(R"(// Main, then AR through its control.
{"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "wait", "frames": 2}
{"do": "tap", "object": "Canvas/Layout/OpenAR"}
{"do": "wait-scene", "scene": "AR", "timeout": 5}
{"do": "wait-log", "contains": "Load target: Cover", "timeout": 5}
{"do": "check-enabled", "object": ")" +
                                slot + R"(", "component": "Canvas", "enabled": false}
{"do": "check-enabled", "object": "ScanningOverlay", "component": "Canvas"}
// Found: the slot and the tracking overlay show.
{"do": "wait", "frames": 1, "time": 7.5}
{"do": "check-enabled", "object": ")" +
                                slot + R"(", "component": "Canvas"}
{"do": "check-enabled", "object": "TrackingOverlay", "component": "Canvas"}
{"do": "check-enabled", "object": "ScanningOverlay", "component": "Canvas", "enabled": false}
{"do": "check-pixel", "at": [471, 800], "color": "#1E232C"}
{"do": "check-pixel", "at": [300, 860], "color": "#1E232C"}
{"do": "check-pixel", "at": [200, 640], "color": "#000000"}
{"do": "check-pixel", "at": [471, 1010], "color": "#000000"}
// Lost: back to scanning.
{"do": "wait", "frames": 1, "time": 10.5}
{"do": "check-enabled", "object": ")" +
                                slot + R"(", "component": "Canvas", "enabled": false}
{"do": "check-enabled", "object": "ScanningOverlay", "component": "Canvas"}
{"do": "check-pixel", "at": [471, 640], "color": "#000000"}
{"do": "key", "key": "back"}
{"do": "wait-scene", "scene": "Main", "timeout": 5}
{"do": "check-log", "contains": "Starting scene marked by name: Startup"}
)");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("active scene: Main"), std::string::npos) << run.out;
  // Nothing went wrong, so the terminal shows no error line, nor the sound library's own
  // messages on a machine without a sound device.
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
}

// Turned to landscape, the capture controls move to the side the screen's bottom went to (the
// shutter at the middle of it, the gallery below or above it) and the hints leave that side
// free; turned back, all is where it was.
TEST_F(ArSceneRunTest, TurningToLandscapeReanchorsTheCaptureControlsAndTheHints) {
  const ProcessResult run = Run(IntoArAndBack(R"({"do": "wait", "seconds": 1}
{"do": "check-place", "object": "CaptureControls/CaptureButton", "at": [360, 267]}
{"do": "check-place", "object": "Hints/ScanHint", "at": [360, 127]}
{"do": "rotate", "orientation": "landscapeLeft"}
{"do": "wait", "seconds": 0.5}
{"do": "check-place", "object": "CaptureControls/CaptureButton", "at": [1013, 360]}
{"do": "check-place", "object": "CaptureControls/Gallery", "at": [1013, 113]}
{"do": "check-place", "object": "Hints/ScanHint", "at": [460, 127]}
{"do": "rotate", "orientation": "landscapeRight"}
{"do": "wait", "seconds": 0.5}
{"do": "check-place", "object": "CaptureControls/CaptureButton", "at": [267, 360]}
{"do": "check-place", "object": "Hints/ScanHint", "at": [820, 127]}
{"do": "rotate", "orientation": "portrait"}
{"do": "wait", "seconds": 0.5}
{"do": "check-place", "object": "CaptureControls/CaptureButton", "at": [360, 267]}
{"do": "check-place", "object": "CaptureControls/Gallery", "at": [113, 267]}
{"do": "check-place", "object": "Hints/ScanHint", "at": [360, 127]}
)"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The same road with the real tracker: the sample's cover printed on a page that a synthetic
// camera of 360x640 sees from its 180th frame to its 270th (6 s to 9 s at 30 frames a second),
// 0.45 ahead, on a screen of the camera's size; the run plays 30 frames a second to stay quick.
// The marker's upper half is checked: its loading text rises over the lower half as it glides.
TEST_F(ArSceneRunTest, TheRealTrackerFindsThePrintedCoverInTheSyntheticCamerasView) {
  const std::string cover =
      (testing_content::SampleAuthoringFolder() / "Images/Targets/Magazine/cover.jpg").string();
  ASSERT_TRUE(platform::WriteTextFile(
      folder / "scene.json", R"({"width": 360, "height": 640, "fov": 60, "fps": 30, "frames": 400,
    "seed": 3, "pages": [{"picture": ")" +
                                 cover + R"(", "name": "cover", "width": 0.2,
    "path": [{"frame": 180, "position": [0, 0, 0.45]}, {"frame": 270, "position": [0.005, 0, 0.44], "rotation": [0, 5, 0]}]}]})"));
  ASSERT_TRUE(platform::WriteTextFile(
      folder / "script.jsonl", std::string(R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "tap", "object": "Canvas/Layout/OpenAR"}
{"do": "wait-scene", "scene": "AR", "timeout": 5}
{"do": "check-enabled", "object": ")") +
                                   kSlot + R"(", "component": "Canvas", "enabled": false}
{"do": "wait", "frames": 1, "time": 8}
{"do": "check-enabled", "object": ")" +
                                   kSlot + R"(", "component": "Canvas"}
{"do": "check-enabled", "object": "TrackingOverlay", "component": "Canvas"}
{"do": "screenshot", "file": ")" + (folder / "found.png").string() +
                                   R"("}
{"do": "check-pixel", "at": [180, 420], "color": "#1E232C", "tolerance": 24}
{"do": "check-pixel", "at": [180, 40], "color": "#1E232C", "tolerance": 24, "matches": false}
{"do": "wait", "frames": 1, "time": 10.5}
{"do": "check-enabled", "object": ")" +
                                   kSlot + R"(", "component": "Canvas", "enabled": false}
{"do": "check-pixel", "at": [180, 320], "color": "#1E232C", "tolerance": 24, "matches": false}
{"do": "key", "key": "back"}
{"do": "wait-scene", "scene": "Main", "timeout": 5}
)"));
  const ProcessResult run =
      RunOrvanta({"run", "--unpaced", "--debug", "--server", server->url(), "--data",
                  (folder / "data").string(), "--fps", "30", "--size", "360x640", "--camera",
                  "synthetic:" + (folder / "scene.json").string(), "--script",
                  (folder / "script.jsonl").string()},
                 std::chrono::seconds(120));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("active scene: Main"), std::string::npos) << run.out;
  EXPECT_TRUE(platform::FileExists(folder / "found.png"));
}

// The run starts without a camera: the AR scene finds nothing until the script switches to a
// synthetic camera that shows the printed cover all along (frames 0 to 400 of 30 a second, 0.45
// ahead); then the real tracker finds it.
TEST_F(ArSceneRunTest, ACameraSwitchedToMidRunShowsThePageTheTrackerThenFinds) {
  const std::string cover =
      (testing_content::SampleAuthoringFolder() / "Images/Targets/Magazine/cover.jpg").string();
  ASSERT_TRUE(platform::WriteTextFile(
      folder / "scene.json", R"({"width": 360, "height": 640, "fov": 60, "fps": 30, "frames": 400,
    "seed": 5, "pages": [{"picture": ")" +
                                 cover + R"(", "name": "cover", "width": 0.2,
    "path": [{"frame": 0, "position": [0, 0, 0.45]}, {"frame": 400, "position": [0, 0, 0.45]}]}]})"));
  ASSERT_TRUE(platform::WriteTextFile(
      folder / "script.jsonl", std::string(R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "tap", "object": "Canvas/Layout/OpenAR"}
{"do": "wait-scene", "scene": "AR", "timeout": 5}
{"do": "wait", "frames": 1, "time": 5}
{"do": "check-log", "contains": "AR session without a camera"}
{"do": "check-enabled", "object": ")") +
                                   kSlot + R"(", "component": "Canvas", "enabled": false}
{"do": "camera", "source": "synthetic:)" +
                                   (folder / "scene.json").string() + R"("}
{"do": "check-log", "contains": "AR camera switched to synthetic:"}
{"do": "wait", "seconds": 2}
{"do": "check-enabled", "object": ")" +
                                   kSlot + R"(", "component": "Canvas"}
{"do": "check-pixel", "at": [180, 320], "color": "#1E232C", "tolerance": 24}
{"do": "key", "key": "back"}
{"do": "wait-scene", "scene": "Main", "timeout": 5}
)"));
  const ProcessResult run =
      RunOrvanta({"run", "--unpaced", "--debug", "--server", server->url(), "--data",
                  (folder / "data").string(), "--fps", "30", "--size", "360x640", "--camera",
                  "none", "--script", (folder / "script.jsonl").string()},
                 std::chrono::seconds(120));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("active scene: Main"), std::string::npos) << run.out;
}

TEST_F(ArSceneRunTest, ACameraThatCannotOpenFailsTheSwitchNamingTheSource) {
  const ProcessResult run = Run(R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "camera", "source": "webcam:/dev/no-such-video"}
)");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("script failed at line 2: camera webcam:/dev/no-such-video: camera "
                         "webcam:/dev/no-such-video cannot be opened"),
            std::string::npos)
      << run.err;
}

TEST_F(ArSceneRunTest, AFailedCheckFailsTheRunNamingItsLine) {
  const ProcessResult run = Run(R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "tap", "object": "Canvas/Layout/OpenAR"}
{"do": "wait-scene", "scene": "AR", "timeout": 5}
{"do": "wait", "frames": 5}
{"do": "check-enabled", "object": "TrackingOverlay", "component": "Canvas"}
{"do": "key", "key": "back"}
)");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("script failed at line 5: check-enabled TrackingOverlay: Canvas is "
                         "disabled, expected enabled"),
            std::string::npos)
      << run.err;
}

TEST_F(ArSceneRunTest, AScriptWithAWrongLineDoesNotRun) {
  const ProcessResult run =
      Run("{\"do\": \"wait-scene\", \"scene\": \"Main\"}\n{\"do\": \"jump\"}\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("line 2: unknown action 'jump'"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace app
