// Media on found pages end to end: the built orvanta against the packed sample on a loopback
// server. The run scripts read the frame number the sample clips draw as a block code, on the
// video plane as it is drawn, and listen to the audio listener's mix. The cover and the poster
// are found and lost by the scripted tracker, face on, two units ahead of the camera (a page is
// one unit wide); the back page by the real tracker in a synthetic camera's view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ar_run_script.h"
#include "platform/storage/file_system.h"
#include "sample_run_fixture.h"
#include "support/test_web_server.h"

namespace app {
namespace {

using namespace testing_cli;

std::string Seen(double time) {
  return R"({"time": )" + std::to_string(time) + R"(, "position": [0, 0, 2]})";
}
std::string Lost(double time) {
  return R"({"time": )" + std::to_string(time) + R"(, "lost": true})";
}

using MediaOnTargetRunTest = SampleRunTest;

// The cover's bundle clip (15 frames a second, 30 frames looped) under its video controller and
// 3D controls. Found from 6 s; its content is shown about 5 s later. Lost from 19 s to 20.5 s:
// read at 18.5 s and 21 s, a video that paused shows about 15 frames more, one that went on
// about 37 (7 once looped).
TEST_F(MediaOnTargetRunTest, TheCoversVideoPlaysOnItPausesByItsControlAndByALossAndResumes) {
  const std::string timeline = R"({"targets": {"Cover": [)" + Seen(6) + ", " + Lost(19) + ", " +
                               Seen(20.5) + ", " + Lost(40) + "]}}";
  const ProcessResult run =
      Run(timeline, IntoArAndBack(WithPath(
                        R"script({"do": "wait-log", "contains": "Done Animating", "timeout": 30}
{"do": "wait", "seconds": 0.5}
// The plane shows the frame its player is at, and 15 more a second later.
{"do": "check-video-frame", "object": "$P", "remember": "playing"}
{"do": "check-enabled", "object": "$P/Pause", "component": "SpriteRenderer"}
{"do": "wait", "seconds": 1}
{"do": "check-video-frame", "object": "$P", "since": "playing", "advanced": [12, 20]}
// One tap on the pause control holds the picture and shows the play control.
{"do": "tap", "object": "$P/Pause"}
{"do": "wait", "seconds": 0.3}
{"do": "check-video-frame", "object": "$P", "remember": "paused"}
{"do": "check-active", "object": "$P/Play"}
{"do": "check-active", "object": "$P/Pause", "active": false}
{"do": "check-enabled", "object": "$P/Play", "component": "SpriteRenderer"}
{"do": "wait", "seconds": 1}
{"do": "check-video-frame", "object": "$P", "since": "paused", "advanced": [0, 0]}
{"do": "tap", "object": "$P/Play"}
{"do": "wait", "seconds": 1}
{"do": "check-video-frame", "object": "$P", "since": "paused", "advanced": [12, 20]}
// Lost and found: it goes on from where the loss paused it.
{"do": "check-video-frame", "object": "$P", "time": 18.5, "remember": "before loss"}
{"do": "wait", "frames": 1, "time": 19.5}
{"do": "check-enabled", "object": "$P", "component": "MeshRenderer", "enabled": false}
{"do": "wait", "frames": 1, "time": 21}
{"do": "check-video-frame", "object": "$P", "since": "before loss", "advanced": [12, 20]}
)script",
                        "magazine/Cover/content/Content(Clone)/VideoPlane")));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("active scene: Main"), std::string::npos) << run.out;
}

// The back page's video (10 frames a second, 200 frames) streamed from the content server by a
// StreamVideo, on the printed page that the real tracker finds in a synthetic camera's view from
// its 150th frame (5 s). The page leaves the view from 17 s to 19 s: read at 16.5 s and half a
// second after it is found again, a paused video shows about 12 frames more, one that went on 33.
TEST_F(MediaOnTargetRunTest, TheBackPageStreamsItsVideoFromTheServerOntoThePageAndResumesIt) {
  const std::string back =
      (testing_content::SampleAuthoringFolder() / "Images/Targets/Magazine/back.jpg").string();
  ASSERT_TRUE(platform::WriteTextFile(
      folder / "scene.json", R"({"width": 360, "height": 640, "fov": 60, "fps": 30, "frames": 900,
    "seed": 3, "pages": [{"picture": ")" +
                                 back + R"(", "name": "back", "width": 0.2, "path": [
      {"frame": 150, "position": [0, 0, 0.45]},
      {"frame": 509, "position": [0.005, 0, 0.44], "rotation": [0, 5, 0]},
      {"frame": 510, "position": [3, 0, 0.44]}, {"frame": 569, "position": [3, 0, 0.44]},
      {"frame": 570, "position": [0, 0, 0.45]}, {"frame": 900, "position": [0, 0, 0.45]}]}]})"));
  const ProcessResult run =
      Run({"--camera", "synthetic:" + (folder / "scene.json").string()},
          IntoArAndBack(WithPath(
              R"script({"do": "wait-log", "contains": "Playing Video Content(Clone)", "timeout": 30}
{"do": "wait", "seconds": 0.5}
{"do": "check-video-frame", "object": "$P", "remember": "playing"}
{"do": "wait", "seconds": 1}
{"do": "check-video-frame", "object": "$P", "since": "playing", "advanced": [8, 13]}
{"do": "check-video-frame", "object": "$P", "time": 16.5, "remember": "before loss"}
{"do": "wait-log", "contains": "Pausing Video Content(Clone)", "timeout": 2}
{"do": "check-enabled", "object": "$P", "component": "MeshRenderer", "enabled": false}
{"do": "wait-log", "contains": "Resuming Play Content(Clone)", "timeout": 4}
{"do": "wait", "seconds": 0.5}
{"do": "check-video-frame", "object": "$P", "since": "before loss", "advanced": [7, 18]}
)script",
              "magazine/Back/content/Content(Clone)/VideoPlane")));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_GT(server->RequestCount("/Streams/back.mp4", "GET"), 0u)
      << "the video comes from the content server";
}

// The poster's sound track (660 Hz) streamed by a StreamAudio under its content's own image
// target listener: heard while the poster's middle panel is seen, silent while it is lost.
TEST_F(MediaOnTargetRunTest, ThePostersStreamedSoundIsHeardWhileItIsFoundAndSilentWhileLost) {
  const std::string timeline = R"({"targets": {"middle": [)" + Seen(6) + ", " + Lost(13) + ", " +
                               Seen(15) + ", " + Lost(40) + "]}}";
  const ProcessResult run =
      Run(timeline, IntoArAndBack(R"script({"do": "check-sound", "heard": false}
{"do": "wait-log", "contains": "AudioClip for Speaker is prepared.", "timeout": 30}
{"do": "wait", "seconds": 0.2}
{"do": "check-sound", "frequency": 660}
{"do": "wait", "frames": 1, "time": 13.2}
{"do": "check-sound", "heard": false}
{"do": "wait", "frames": 1, "time": 15.2}
{"do": "check-sound", "frequency": 660}
{"do": "check-log", "contains": "Resuming Audio Speaker"}
)script"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(server->RequestCount("/Streams/poster-theme.wav", "GET"), 1u);
}

}  // namespace
}  // namespace app
