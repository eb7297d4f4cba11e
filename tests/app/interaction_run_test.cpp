// The poster's interactive and music-driven content end to end: the built orvanta against the
// packed sample on a loopback server, the poster's middle panel found face on two units ahead of
// the camera by the scripted tracker from 6 s and lost at 30 s. On the 360x640 screen (a focal
// length of 320 / tan 30 degrees = 554.3 pixels) the page's unit is about 284 pixels there.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ar_run_script.h"
#include "platform/storage/file_system.h"
#include "sample_run_fixture.h"

namespace app {
namespace {

using namespace testing_cli;

constexpr const char* kPosterTimeline =
    R"({"targets": {"middle": [{"time": 6, "position": [0, 0, 2]}, {"time": 30, "lost": true}]}})";
constexpr const char* kPosterContent = "poster/Triptych/content/Content(Clone)";

using InteractionRunTest = SampleRunTest;

// The card (0.5 x 0.35 units, centred at (0, 0.3), 0.05 in front of the page) turns by
// -(rotateSpeed 9 x pixels x frame time 1/30) degrees with one finger: 200 pixels in ten frames
// (every frame past the 10-pixel threshold) turn it by -60 degrees, so its 142-pixel-wide face
// shows half as wide; a drag that starts on the capture button turns nothing. Two fingers drag
// it 100 pixels right, 100 x 1.95 / 554.3 = 0.352 units at its depth, gliding there; an upward
// swipe lifts it until 0.3 above its start height. The red 3D button plays the 440 Hz chime, and
// the level bar (700 pixels at full level of the band holding the 660 Hz theme) is long while the
// theme plays and empty once the page is lost.
TEST_F(InteractionRunTest, ThePostersContentTurnsLiftsDragsPlaysAndFollowsItsMusic) {
  const ProcessResult run = Run(
      kPosterTimeline, IntoArAndBack(WithPath(
                           R"script({"do": "wait-log", "contains": "Done Animating", "timeout": 30}
{"do": "wait", "seconds": 0.5}
{"do": "check-pixel", "at": [180, 405], "color": "#00897B", "tolerance": 24}
{"do": "check-pixel", "at": [235, 405], "color": "#00897B", "tolerance": 24}
{"do": "check-sound", "tone": 440, "heard": false}
{"do": "check-transform", "object": "$P/LevelMeter/Bar", "width": [500, 700]}
// Over the interface: ignored.
{"do": "drag", "from": [150, 150], "to": [350, 150], "seconds": 0.3333}
{"do": "check-transform", "object": "$P/Card", "rotation": [0, 0, 0]}
{"do": "drag", "from": [40, 405], "to": [240, 405], "seconds": 0.3333}
{"do": "check-transform", "object": "$P/Card", "rotation": [0, -60, 0]}
{"do": "check-pixel", "at": [200, 405], "color": "#00897B", "tolerance": 24}
{"do": "check-pixel", "at": [235, 405], "color": "#000000", "tolerance": 24}
// Two fingers: dragged, not turned.
{"do": "drag", "fingers": [[[60, 405], [160, 405]], [[60, 300], [160, 300]]], "seconds": 0.5}
{"do": "wait", "seconds": 1}
{"do": "check-transform", "object": "$P/Card", "rotation": [0, -60, 0], "position": [0.3518, 0.3, -0.05], "tolerance": 0.01}
{"do": "drag", "from": [200, 250], "to": [200, 550], "seconds": 0.3333}
{"do": "check-transform", "object": "$P/Card", "position": [0.3518, 0.6, -0.05], "tolerance": 0.01}
{"do": "check-transform", "object": "$P/Card", "rotation": [0, -60, 0]}
{"do": "tap", "object": "$P/PlayButton"}
{"do": "check-log", "contains": "We hit this: PlayButton"}
{"do": "check-sound", "tone": 440, "seconds": 0.3}
{"do": "wait", "frames": 1, "time": 31.5}
{"do": "check-transform", "object": "$P/LevelMeter/Bar", "width": [0, 1]}
)script",
                           kPosterContent)));
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The AR scene's camera control goes through the run's cameras in turn, back to the first after
// the last; a run with one camera says there is no other.
TEST_F(InteractionRunTest, TheCameraControlSwitchesToTheRunsOtherCameraOrSaysThereIsNone) {
  const std::string empty =
      R"({"width": 360, "height": 640, "fov": 60, "fps": 30, "frames": 900, "pages": []})";
  ASSERT_TRUE(platform::WriteTextFile(folder / "front.json", empty));
  ASSERT_TRUE(platform::WriteTextFile(folder / "back.json", empty));
  const std::string front = "synthetic:" + (folder / "front.json").string();
  const std::string back = "synthetic:" + (folder / "back.json").string();
  const std::string taps = R"({"do": "wait", "seconds": 0.5}
{"do": "tap", "object": "Controls/Camera"}
{"do": "wait", "frames": 2}
)";
  const auto switchedTo = [](const std::string& source) {
    return R"({"do": "check-log", "contains": "AR camera switched to )" + source + "\"}\n";
  };
  const ProcessResult switched =
      Run({"--camera", front, "--other-camera", back},
          IntoArAndBack(taps + switchedTo(back) + taps + switchedTo(front)));
  EXPECT_EQ(switched.exitCode, 0) << switched.err;
  const ProcessResult alone = Run(
      {"--camera", front},
      IntoArAndBack(
          taps +
          R"({"do": "check-log", "contains": "Camera switch: there is no other camera to switch to"}
{"do": "check-log", "contains": "AR camera switched", "present": false}
)"));
  EXPECT_EQ(alone.exitCode, 0) << alone.err;
}

}  // namespace
}  // namespace app
