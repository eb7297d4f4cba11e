// The camera picture fills the screen and content lands on the page's picture for each pair of
// camera and screen shapes, before and after the screen turns mid-run, and for a camera facing the
// user (picture and content mirrored): the built orvanta with a synthetic camera that shows the
// printed cover, the real tracker and the real renderer. The checks are on the cover's loading
// marker, which covers the page's upper part while its content is offered for download.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "content_tree_fixture.h"
#include "orvanta_process.h"
#include "platform/storage/file_system.h"
#include "support/test_web_server.h"

namespace app {
namespace {

using namespace testing_cli;

struct Shape {
  int width, height;
};

// The page (0.2 wide, a fifth of its width right of the camera's axis, 0.45 ahead, facing the
// camera) all through the run.
constexpr double kPageWidth = 0.2;
constexpr double kPageRight = 0.04;
constexpr double kPageDistance = 0.45;

// Where a point of the page (in page widths from its centre, y up) shows on a screen of `screen`
// (pixels from the lower left) for a camera of `camera` with a vertical field of view of 60
// degrees, its picture scaled to cover the screen and centred; mirrored left to right for a
// front camera.
std::string ScreenPoint(Shape camera, Shape screen, bool mirrored, double x, double y) {
  const double focal = camera.height / 2.0 / std::tan(std::numbers::pi / 6);
  const double scale = std::max(static_cast<double>(screen.width) / camera.width,
                                static_cast<double>(screen.height) / camera.height);
  const double seenX = (kPageRight + x * kPageWidth) * (mirrored ? -1 : 1);
  const double seenY = y * kPageWidth;
  const long px = std::lround(screen.width / 2.0 + scale * focal * seenX / kPageDistance);
  const long py = std::lround(screen.height / 2.0 + scale * focal * seenY / kPageDistance);
  return "[" + std::to_string(px) + ", " + std::to_string(py) + "]";
}

// Points of the marker's upper part (its loading text rises over the lower part), and one
// beside the page.
std::string PageChecks(Shape camera, Shape screen, bool mirrored) {
  std::string checks;
  const auto check = [&](double x, double y, bool on) {
    checks += R"({"do": "check-pixel", "at": )" + ScreenPoint(camera, screen, mirrored, x, y) +
              R"(, "color": "#FF00FF", "tolerance": 24, "matches": )" + (on ? "true" : "false") +
              "}\n";
  };
  check(0, 0.25, true);
  check(0.35, 0.1, true);
  check(-0.35, 0.1, true);
  check(-0.75, 0.1, false);
  return checks;
}

struct Case {
  const char* name;
  Shape camera;
  Shape screen;  // at the start; the screen then turns to `turnedTo`
  const char* turnedTo;
  bool front;
};

class CameraOrientationRunTest : public testing_content::PackedSample {
 protected:
  void SetUp() override {
    PackedSample::SetUp();
    server = std::make_unique<testing_support::TestWebServer>(tree());
  }
  std::unique_ptr<testing_support::TestWebServer> server;
};

TEST_F(CameraOrientationRunTest, ThePictureFillsTheScreenAndContentLandsOnThePage) {
  const Case cases[] = {
      {"portrait camera, portrait then landscape screen",
       {360, 640},
       {360, 640},
       "landscapeLeft",
       false},
      {"landscape camera, portrait then landscape screen",
       {640, 360},
       {360, 640},
       "landscapeLeft",
       false},
      {"front portrait camera, landscape then portrait screen",
       {360, 640},
       {640, 360},
       "portrait",
       true},
  };
  const std::string cover =
      (testing_content::SampleAuthoringFolder() / "Images/Targets/Magazine/cover.jpg").string();
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path scene = folder / ("scene" + std::to_string(run) + ".json");
    const std::filesystem::path script = folder / ("script" + std::to_string(run) + ".jsonl");
    const std::filesystem::path shot = folder / ("turned" + std::to_string(run++) + ".png");
    ASSERT_TRUE(platform::WriteTextFile(
        scene,
        "{\"width\": " + std::to_string(c.camera.width) +
            ", \"height\": " + std::to_string(c.camera.height) +
            R"(, "fov": 60, "fps": 30, "frames": 900, "seed": 3, "pages": [{"picture": ")" + cover +
            R"(", "name": "cover", "width": 0.2, "path": [{"frame": 0, "position": [0.04, 0, 0.45]}, {"frame": 900, "position": [0.04, 0, 0.45]}]}]})"));
    const Shape turned{c.screen.height, c.screen.width};
    ASSERT_TRUE(platform::WriteTextFile(
        script, R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "tap", "object": "Canvas/Layout/OpenAR"}
{"do": "wait-scene", "scene": "AR", "timeout": 5}
{"do": "wait", "seconds": 2.5}
)" + PageChecks(c.camera, c.screen, c.front) +
                    R"({"do": "rotate", "orientation": ")" + c.turnedTo + R"("}
{"do": "wait", "seconds": 0.5}
{"do": "screenshot", "file": ")" +
                    shot.string() + "\"}\n" + PageChecks(c.camera, turned, c.front)));
    const std::string size = std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height);
    const ProcessResult result = RunOrvanta(
        {"run", "--unpaced", "--server", server->url(), "--data", (folder / "data").string(),
         "--fps", "30", "--size", size, "--camera",
         "synthetic:" + scene.string() + (c.front ? "?front" : ""), "--script", script.string()},
        std::chrono::seconds(120));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(platform::FileExists(shot));
  }
}

}  // namespace
}  // namespace app
