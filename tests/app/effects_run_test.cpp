// The sample's effects pages end to end: the built orvanta against the packed sample on a
// loopback server, the pages found by the scripted tracker (which keeps reporting a page the
// camera walks through, where a page tracker would lose it) over a synthetic camera whose
// picture is a flat colour, and the window page by the real tracker in a synthetic camera's view.
// Screen points are pixels from the bottom left of a 360x640 screen with a vertical field of view
// of 60 degrees: a page one unit wide two units ahead spans about 277 pixels.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ar_run_script.h"
#include "backends/codec/opencv_image_codec.h"
#include "content_tree_fixture.h"
#include "orvanta_process.h"
#include "platform/storage/file_system.h"
#include "sample_run_fixture.h"

namespace app {
namespace {

using namespace testing_cli;

// The synthetic camera's picture where no page is: a flat paper brown.
constexpr const char* kPicture = "#7A6A5A";

// Keys moving a page from `from` to `to` (page-frame z two units ahead and so on) in steps of
// 0.05 units every tenth of a second from `time`; `turned` faces the camera the other way.
std::string Walk(double& time, double from, double to, bool turned = false) {
  std::string keys;
  const double step = from < to ? 0.05 : -0.05;
  for (double z = from; (step > 0) ? z <= to + 1e-9 : z >= to - 1e-9; z += step) {
    keys += fmt::format(R"({{"time": {:.2f}, "position": [0, 0, {:.3f}]{}}}, )", time, z,
                        turned ? R"(, "rotation": [0, 180, 0])" : "");
    time += 0.1;
  }
  return keys;
}

class EffectsRunTest : public SampleRunTest {
 protected:
  void SetUp() override {
    SampleRunTest::SetUp();
    platform::Image flat{8, 8, {}};
    for (int i = 0; i < 64; ++i) flat.rgba.insert(flat.rgba.end(), {0x7A, 0x6A, 0x5A, 0xFF});
    ASSERT_TRUE(platform::WriteFileBytes(folder / "flat.png",
                                         platform::OpenCvImageCodec().EncodePng(flat).Value()));
    ASSERT_TRUE(platform::WriteTextFile(
        folder / "flat.json",
        R"({"width": 360, "height": 640, "fov": 60, "fps": 30, "frames": 100000, "noise": 0,
            "lighting": 0, "background": ")" +
            (folder / "flat.png").string() + R"(", "pages": []})"));
  }
  ProcessResult Run(const std::string& timeline, const std::string& script,
                    std::vector<std::string> options = {}) {
    EXPECT_TRUE(platform::WriteTextFile(folder / "timeline.json", timeline));
    options.insert(options.end(), {"--tracker", "scripted:" + (folder / "timeline.json").string(),
                                   "--camera", "synthetic:" + (folder / "flat.json").string()});
    return RunScript(script, options);
  }
  // The effects runs walk through many keys: they get longer than the sample runs' limit.
  ProcessResult RunScript(const std::string& script, const std::vector<std::string>& options) {
    return SampleRunTest::Run(options, script, std::chrono::seconds(150));
  }
  // A screenshot for the README when ORVANTA_EFFECT_FRAMES names a folder.
  static std::string Screenshot(const std::string& name) {
    const char* frames = std::getenv("ORVANTA_EFFECT_FRAMES");
    if (!frames) return {};
    return R"({"do": "screenshot", "file": ")" + std::string(frames) + "/" + name +
           R"("})"
           "\n";
  }
};

// Left of the doorway, clear of the controls; the doorway's middle.
constexpr const char* kBeside = "[40, 260]";
constexpr const char* kThrough = "[180, 330]";

// The portal page two units ahead from 6 s; from 14 s the camera walks in through the doorway
// until the page lies 0.3 units behind it, stays there, and walks back out.
TEST_F(EffectsRunTest, WalkingThroughTheDoorwayShowsTheRoomEverywhereAndBackOutOnlyThroughIt) {
  double time = 14;
  std::string keys = R"({"time": 6, "position": [0, 0, 2]}, )" + Walk(time, 2, -0.3);
  const double inside = time + 1;
  time += 2;
  keys += Walk(time, -0.3, 2);
  const double outside = time + 1;
  keys += fmt::format(R"({{"time": {:.2f}, "position": [0, 0, 2]}})", time);
  auto pixel = [&](const char* at, bool picture) {
    return fmt::format(R"({{"do": "check-pixel", "at": {}, "color": "{}", "tolerance": 24{}}})", at,
                       kPicture, picture ? "" : R"(, "matches": false)") +
           "\n";
  };
  const std::string script = IntoArAndBack(
      R"({"do": "wait-log", "contains": "Done Animating", "timeout": 30}
{"do": "wait", "seconds": 0.5}
)" + pixel(kBeside, true) +
      pixel(kThrough, false) + Screenshot("portal-outside.png") +
      fmt::format(R"({{"do": "wait", "frames": 1, "time": {:.2f}}})", inside) + "\n" +
      pixel(kBeside, false) + pixel(kThrough, false) + pixel("[320, 600]", false) +
      Screenshot("portal-inside.png") +
      fmt::format(R"({{"do": "wait", "frames": 1, "time": {:.2f}}})", outside) + "\n" +
      pixel(kBeside, true) + pixel(kThrough, false));
  const ProcessResult run = Run(R"({"targets": {"Portal": [)" + keys + "]}}", script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The panorama page: in through the doorway, the panorama everywhere; turned round deep inside,
// the doorway shows the camera picture; out again, the panorama only through the doorway. The
// Next control cross-fades to the second panorama, whose caption is in the device's language.
struct PanoramaCase {
  const char* language;
  const char* firstTitle;
  const char* nextTitle;
};

class PanoramaRunTest : public EffectsRunTest,
                        public ::testing::WithParamInterface<PanoramaCase> {};

TEST_P(PanoramaRunTest, InsideThePanoramaTheWayBackShowsTheCameraPictureAndNextFadesItsCaption) {
  const PanoramaCase& c = GetParam();
  double time = 14;
  std::string keys = R"({"time": 6, "position": [0, 0, 2]}, )" + Walk(time, 2, -0.3);
  keys += fmt::format(R"({{"time": {:.2f}, "position": [0, 0, -1.5]}}, )", time);
  const double inside = time + 0.5;
  time += 1;
  keys += fmt::format(R"({{"time": {:.2f}, "position": [0, 0, 1.5], "rotation": [0, 180, 0]}}, )",
                      time);
  const double lookingBack = time + 0.5;
  time += 1;
  keys += Walk(time, -1.5, 2);
  const double outside = time + 0.5;
  keys += fmt::format(R"({{"time": {:.2f}, "position": [0, 0, 2]}})", time);
  auto pixel = [&](const char* at, bool picture) {
    return fmt::format(R"({{"do": "check-pixel", "at": {}, "color": "{}", "tolerance": 24{}}})", at,
                       kPicture, picture ? "" : R"(, "matches": false)") +
           "\n";
  };
  const std::string content = "effects/Panorama/content/Content(Clone)";
  auto at = [](double t) {
    return fmt::format(R"({{"do": "wait", "frames": 1, "time": {:.2f}}})", t) + "\n";
  };
  const std::string script = IntoArAndBack(
      R"({"do": "wait-log", "contains": "Done Animating", "timeout": 30}
{"do": "wait", "seconds": 0.5}
)" + pixel(kBeside, true) +
      pixel(kThrough, false) + at(inside) + pixel(kBeside, false) + pixel("[320, 600]", false) +
      at(lookingBack) + pixel(kThrough, true) + pixel("[20, 40]", false) +
      Screenshot("panorama-way-back.png") + at(outside) + pixel(kBeside, true) +
      pixel(kThrough, false) + Screenshot("panorama-outside.png") +
      // The caption, loaded in the device's language long before.
      fmt::format(R"({{"do": "check-text", "object": "{}/Title", "equals": "{}"}})", content,
                  c.firstTitle) +
      "\n" + fmt::format(R"({{"do": "tap", "object": "{}/Next"}})", content) + "\n" +
      R"({"do": "wait", "seconds": 1})"
      "\n" +
      Screenshot("panorama-cross-fade.png") +
      R"({"do": "wait", "seconds": 1.5})"
      "\n" +
      fmt::format(R"({{"do": "check-text", "object": "{}/Title", "equals": "{}"}})", content,
                  c.nextTitle) +
      "\n" + pixel(kThrough, false));
  const ProcessResult run =
      Run(R"({"targets": {"Panorama": [)" + keys + "]}}", script, {"--language", c.language});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Languages, PanoramaRunTest,
                         ::testing::Values(PanoramaCase{"English", "Mountain lake", "Desert dunes"},
                                           PanoramaCase{"German", "Bergsee", "Wüstendünen"}),
                         [](const auto& info) { return std::string(info.param.language); });

// The portal page's frame takes the selected palette, each bar by its own colour index; choosing
// Red in the option control recolours every bar in the next frame.
TEST_F(EffectsRunTest, APaletteChoiceRecoloursEveryColourisedObjectAtOnce) {
  const std::string content = "effects/Portal/content/Content(Clone)";
  // The top bar at page (0, 0.47), the left one at (-0.37, 0), two units ahead.
  auto bars = [](const char* top, const char* side) {
    return fmt::format(R"({{"do": "check-pixel", "at": [180, 450], "color": "{}", "tolerance": 20}}
{{"do": "check-pixel", "at": [78, 320], "color": "{}", "tolerance": 20}}
{{"do": "check-pixel", "at": [282, 320], "color": "{}", "tolerance": 20}}
)",
                       top, side, side);
  };
  const std::string script = IntoArAndBack(
      R"({"do": "wait-log", "contains": "Done Animating", "timeout": 30}
{"do": "wait", "seconds": 0.5}
)" + bars("#1E3A8A", "#60A5FA") +
      fmt::format(R"({{"do": "tap", "object": "{}/Palettes/Red"}})", content) + "\n" +
      R"({"do": "wait", "frames": 3})"
      "\n" +
      bars("#991B1B", "#F87171") + Screenshot("palette-red.png") +
      fmt::format(R"({{"do": "tap", "object": "{}/Palettes/Green"}})", content) + "\n" +
      R"({"do": "wait", "frames": 3})"
      "\n" +
      bars("#166534", "#4ADE80"));
  const ProcessResult run =
      Run(R"({"targets": {"Portal": [{"time": 6, "position": [0, 0, 2]}]}})", script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The screen point (from the bottom left) of a point of the page, in page units, when the page
// lies unturned at `page` ahead of the camera (f = 320 / tan 30 degrees).
std::string Projected(double x, double y, double z, const double (&page)[3]) {
  constexpr double kFocal = 554.256;
  const double depth = page[2] + z;
  return fmt::format("[{:.0f}, {:.0f}]", 180 + kFocal * (page[0] + x) / depth,
                     320 + kFocal * (page[1] + y) / depth);
}

// The portal page's peephole: a lamp on the back wall of a small stage 0.4 units behind the
// paper, drawn by a camera looking from the viewer's eye through the peephole. Wherever the page
// is, the lamp shows where it would be seen through a hole in the paper, and the wall beside it.
TEST_F(EffectsRunTest, ThePeepholeShowsTheStageBehindItWithTheViewersPerspective) {
  constexpr double kAhead[3] = {0, 0.3, 2};
  constexpr double kAside[3] = {-0.35, 0.3, 1.8};
  // The lamp (0.08 units wide) at (0.15, -0.575, 0.4); a point 0.09 units to each side of it.
  auto lamp = [&](const double(&page)[3]) {
    std::string checks;
    for (const double dx : {0.0, -0.09, 0.09})
      checks +=
          fmt::format(R"({{"do": "check-pixel", "at": {}, "color": "#FACC15", "tolerance": 40{}}})",
                      Projected(0.15 + dx, -0.575, 0.4, page),
                      dx == 0 ? "" : R"(, "matches": false)") +
          "\n";
    return checks;
  };
  const std::string script = IntoArAndBack(
      R"({"do": "wait-log", "contains": "Done Animating", "timeout": 30}
{"do": "wait", "seconds": 0.5}
)" + Screenshot("peephole-ahead.png") +
      lamp(kAhead) +
      R"({"do": "wait", "frames": 1, "time": 20}
)" + Screenshot("peephole-aside.png") +
      lamp(kAside));
  const ProcessResult run =
      Run(fmt::format(R"({{"targets": {{"Portal": [{{"time": 6, "position": [{}, {}, {}]}},
          {{"time": 18, "position": [{}, {}, {}]}}, {{"time": 19, "position": [{}, {}, {}]}}]}}}})",
                      kAhead[0], kAhead[1], kAhead[2], kAhead[0], kAhead[1], kAhead[2], kAside[0],
                      kAside[1], kAside[2]),
          script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The window page in a synthetic camera's view, found by the real tracker from its 150th frame
// (5 s), 0.45 m ahead (0.2 m wide), and gone from 20 s. The scene behind the page (a sky, a hill,
// the cube) shows through the green area only: a point of the window shows the sky, a point of
// the page beside it, where the sky lies behind the paper too, shows the paper; once the page has
// gone the overlay is removed.
TEST_F(EffectsRunTest, TheChromaWindowShowsTheSceneOnlyThroughTheGreenArea) {
  const std::string window =
      (testing_content::SampleAuthoringFolder() / "Images/Targets/Effects/window.jpg").string();
  ASSERT_TRUE(platform::WriteTextFile(
      folder / "window.json", R"({"width": 360, "height": 640, "fov": 60, "fps": 30, "frames": 900,
    "seed": 5, "lighting": 0.1, "pages": [{"picture": ")" +
                                  window + R"(", "name": "window", "width": 0.2, "path": [
      {"frame": 150, "position": [0, 0, 0.45]}, {"frame": 599, "position": [0, 0, 0.45]},
      {"frame": 600, "position": [3, 0, 0.45]}, {"frame": 700, "position": [3, 0, 0.45]}]}]})"));
  const std::string script = IntoArAndBack(
      R"({"do": "wait-log", "contains": "Added chromakey command buffer", "timeout": 40}
{"do": "wait-log", "contains": "Done Animating", "timeout": 30}
{"do": "wait", "seconds": 1}
{"do": "check-pixel", "at": [106, 438], "color": "#2F5FD0", "tolerance": 30}
{"do": "check-pixel", "at": [291, 394], "color": "#2F5FD0", "tolerance": 30, "matches": false}
)" + Screenshot("chroma-window.png") +
      R"({"do": "wait-log", "contains": "Removed chromakey command buffer", "timeout": 20}
{"do": "wait", "seconds": 0.5}
{"do": "check-pixel", "at": [106, 438], "color": "#2F5FD0", "tolerance": 30, "matches": false}
)");
  const ProcessResult run =
      RunScript(script, {"--camera", "synthetic:" + (folder / "window.json").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace app
