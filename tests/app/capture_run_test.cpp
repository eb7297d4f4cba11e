// Capture end to end: the built orvanta in the AR scene, driven by a run script through the
// capture button as a user would: a hold records the AR view (with the in-game sound the cover's
// content asks for while it is found), a tap stops it and Save moves the MP4 into the gallery
// folder; a second recording made after the loss has no sound; a tap takes a photo, discarded,
// and another, saved where the gallery lists it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>

#include "content_tree_fixture.h"
#include "orvanta_process.h"
#include "platform/storage/file_system.h"
#include "support/media_probe.h"
#include "support/test_web_server.h"

namespace app {
namespace {

using namespace testing_cli;

// The cover is seen from 6 s to 10.5 s of frame time; the first recording runs across its loss.
constexpr const char* kTimeline =
    R"({"targets": {"Cover": [{"time": 6, "position": [0.3, 0, 3]}, {"time": 10.5, "lost": true}]}})";

constexpr const char* kScript = R"(// Into the AR scene; the cover is found at 6 s.
{"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "wait", "frames": 2}
{"do": "tap", "object": "Canvas/Layout/OpenAR"}
{"do": "wait-scene", "scene": "AR", "timeout": 5}
{"do": "check-enabled", "object": "AfterCapture", "component": "Canvas", "enabled": false}
{"do": "check-enabled", "object": "CaptureControls/Timer", "component": "RichText", "enabled": false}
// Held past the tap window and a second more: a recording with the found cover's sound.
{"do": "wait", "frames": 1, "time": 8}
{"do": "hold", "object": "CaptureControls/CaptureButton", "seconds": 1.5}
{"do": "check-log", "contains": "Recording 720x1280 at 30 fps with inGameAudio"}
{"do": "check-text", "object": "CaptureControls/Timer", "equals": "0:00"}
// The loss at 10.5 s is held back while the recording runs.
{"do": "wait", "frames": 1, "time": 11}
{"do": "check-text", "object": "CaptureControls/Timer", "equals": "0:01"}
{"do": "check-enabled", "object": "TrackingOverlay", "component": "Canvas"}
{"do": "tap", "object": "CaptureControls/CaptureButton"}
{"do": "wait-log", "contains": "Recording stopped after", "timeout": 1}
{"do": "wait", "frames": 2}
{"do": "check-enabled", "object": "ScanningOverlay", "component": "Canvas"}
{"do": "check-enabled", "object": "AfterCapture", "component": "Canvas"}
{"do": "check-enabled", "object": "CaptureControls", "component": "Canvas", "enabled": false}
{"do": "tap", "object": "AfterCapture/Save"}
{"do": "check-log", "contains": "Moved from:"}
{"do": "check-enabled", "object": "AfterCapture", "component": "Canvas", "enabled": false}
// Lost: no sound asked for.
{"do": "hold", "object": "CaptureControls/CaptureButton", "seconds": 1.3}
{"do": "check-log", "contains": "Recording 720x1280 at 30 fps with noAudio"}
{"do": "tap", "object": "CaptureControls/CaptureButton"}
{"do": "wait-log", "contains": "Recording stopped after", "timeout": 1}
{"do": "tap", "object": "AfterCapture/Save"}
{"do": "wait-log", "contains": "Moved from:", "timeout": 1}
// A tap takes a photo; the first is discarded, the second saved.
{"do": "tap", "object": "CaptureControls/CaptureButton"}
{"do": "wait-log", "contains": "Capture written to", "timeout": 2}
{"do": "wait", "frames": 1}
{"do": "check-enabled", "object": "AfterCapture", "component": "Canvas"}
{"do": "tap", "object": "AfterCapture/Discard"}
{"do": "check-log", "contains": "Deleted photo: "}
{"do": "tap", "object": "CaptureControls/CaptureButton"}
{"do": "wait-log", "contains": "Capture written to", "timeout": 2}
{"do": "wait", "frames": 1}
{"do": "tap", "object": "AfterCapture/Save"}
{"do": "check-log", "contains": "Saved photo: "}
)";

// The recorded lengths the run logged ("Recording stopped after 2.1 s"), in order.
std::vector<double> RecordedSeconds(const std::string& log) {
  static const std::regex stopped(R"(Recording stopped after ([0-9.]+) s)");
  std::vector<double> seconds;
  for (std::sregex_iterator it(log.begin(), log.end(), stopped), end; it != end; ++it)
    seconds.push_back(std::stod((*it)[1].str()));
  return seconds;
}

std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder,
                                                      const std::string& extension) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  return files;
}

class CaptureRunTest : public testing_content::PackedSample {};

TEST_F(CaptureRunTest, HoldRecordsTheArViewIntoTheGalleryAndATapTakesAPhoto) {
  testing_support::TestWebServer server(tree());
  ASSERT_TRUE(platform::WriteTextFile(folder / "timeline.json", kTimeline));
  ASSERT_TRUE(platform::WriteTextFile(folder / "script.jsonl", kScript));
  const auto gallery = folder / "gallery";
  const ProcessResult run =
      RunOrvanta({"run", "--server", server.url(), "--data", (folder / "data").string(),
                  "--gallery", gallery.string(), "--fps", "30", "--size", "360x640", "--mute",
                  "--tracker", "scripted:" + (folder / "timeline.json").string(), "--script",
                  (folder / "script.jsonl").string()},
                 std::chrono::seconds(120));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;

  auto videos = FilesWithExtension(gallery, ".mp4");
  ASSERT_EQ(videos.size(), 2u);
  std::ranges::sort(videos);  // named by the second they were saved in
  const auto seconds = RecordedSeconds(run.out + run.err);
  ASSERT_EQ(seconds.size(), 2u);
  for (std::size_t i = 0; i < videos.size(); ++i) {
    SCOPED_TRACE(videos[i].string());
    const auto probe = testing_support::ProbeMedia(videos[i]);
    ASSERT_TRUE(probe);
    const auto* video = testing_support::FindStream(*probe, "video");
    ASSERT_TRUE(video);
    EXPECT_EQ((*video)["width"], 720);
    EXPECT_EQ((*video)["height"], 1280);
    EXPECT_EQ((*video)["r_frame_rate"], "30/1");
    // The recording is timed by the wall clock: on a loaded machine a frame at either end may
    // come a slot early or late, so the file may differ from the logged length by a few frames.
    EXPECT_NEAR(std::stod((*video)["duration"].get<std::string>()), seconds[i], 3.0 / 30);
    // Sound while the cover was found; none asked for after its loss.
    const auto* audio = testing_support::FindStream(*probe, "audio");
    if (i == 0) {
      ASSERT_TRUE(audio);
      EXPECT_EQ((*audio)["codec_name"], "aac");
    } else {
      EXPECT_FALSE(audio);
    }
  }
  EXPECT_TRUE(FilesWithExtension(folder / "data" / "Recordings", ".mp4").empty());
  const auto photos = FilesWithExtension(gallery, ".png");
  ASSERT_EQ(photos.size(), 1u);
  const auto announced = platform::ReadTextFile(gallery / "gallery.txt");
  ASSERT_TRUE(announced);
  EXPECT_EQ(announced.Value(),
            videos[0].string() + "\n" + videos[1].string() + "\n" + photos.front().string() + "\n");
}

}  // namespace
}  // namespace app
