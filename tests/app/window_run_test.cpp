// orvanta run --window under Xvfb: a click by mouse position reaches a button, and the window
// shows what a headless run draws.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/codec/opencv_image_codec.h"
#include "orvanta_process.h"
#include "support/source_dir.h"

namespace app::testing_cli {
namespace {

// The shell's command -v exits with 0 when it finds the tool; both streams are discarded to keep
// the test output quiet.
bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// Uses EXPECT because ASSERT cannot return from a function with a result. A failed decode is
// recorded and gives an empty image.
platform::Image Decode(const std::filesystem::path& file) {
  const std::string bytes = ReadWhole(file);
  auto image = platform::OpenCvImageCodec().Decode(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  EXPECT_TRUE(image.IsOk()) << file << ": " << image.Error();
  return image ? image.Value() : platform::Image{};
}

TEST(WindowRun, AClickByMousePositionReachesTheButtonAndTheWindowShowsTheHeadlessFrame) {
  for (const char* tool : {"xvfb-run", "xdotool", "ffmpeg"})
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  testing_support::TemporaryFolder folder;

  const ProcessResult headless =
      RunOrvanta({"run", "--size", "360x640", "--data", (folder / "headless").string(), "--offline",
                  "--frames", "60", "--screenshot", (folder / "headless.png").string()});
  ASSERT_EQ(headless.exitCode, 0) << headless.err;

  // The offline splash's Continue button: centred, its middle at a fifth of the height.
  const int clickX = 180, clickY = 640 - 128;
  const std::string script = (testing_support::SourceDir() / "tests/app/window_click.sh").string();
  const std::string command = "xvfb-run -a -s '-screen 0 640x800x24' " + script + " " +
                              OrvantaBinary().string() + " " + (folder / "window").string() + " " +
                              folder.path().string() + " " + std::to_string(clickX) + " " +
                              std::to_string(clickY) + " 2> " + (folder / "script.err").string();
  const int status = std::system(command.c_str());
  const std::string log = ReadWhole(folder / "run.log");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "status " << status << "\n"
      << ReadWhole(folder / "script.err") << log;
  // The click went through the button to the initializer, which loaded the main scene.
  EXPECT_NE(log.find("Scene loaded: Main"), std::string::npos) << log;

  const platform::Image window = Decode(folder / "window.png");
  const platform::Image frame = Decode(folder / "headless.png");
  ASSERT_EQ(window.width, frame.width);
  ASSERT_EQ(window.height, frame.height);
  long long total = 0;
  std::size_t far = 0;
  for (std::size_t i = 0; i < frame.rgba.size(); i += 4)
    for (std::size_t c = 0; c < 3; ++c) {
      const int difference = std::abs(int(window.rgba[i + c]) - int(frame.rgba[i + c]));
      total += difference;
      if (difference > 16) ++far;
    }
  const double mean = double(total) / double(frame.rgba.size() / 4 * 3);
  EXPECT_LT(mean, 1.0);
  EXPECT_LT(far, frame.rgba.size() / 4 / 200) << "pixels differing by more than 16";
}

// The desktop test scene's camera walked with the keyboard and turned with the mouse: the Up
// arrow held for a second carries it from 7 units before the statue to within its proximity
// threshold (5.5), which shows the greeting; the mouse moved sideways turns it.
TEST(WindowRun, TheDesktopTestCameraWalksWithTheArrowKeysAndTurnsWithTheMouse) {
  for (const char* tool : {"xvfb-run", "xdotool"})
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  testing_support::TemporaryFolder folder;
  const std::filesystem::path script = folder / "walk.jsonl";
  {
    std::ofstream out(script);
    out << R"({"do": "check-active", "object": "Greeting", "active": false})"
        << "\n"
        << R"({"do": "wait", "seconds": 6})"
        << "\n"
        << R"({"do": "check-active", "object": "Greeting"})"
        << "\n"
        << R"({"do": "check-transform", "object": "TestCamera", "position": [0, 1, -4], "tolerance": 0.5, "matches": false})"
        << "\n"
        << R"({"do": "check-transform", "object": "TestCamera", "rotation": [0, 0, 0], "tolerance": 1, "matches": false})"
        << "\n";
  }
  const std::string walker = (testing_support::SourceDir() / "tests/app/window_walk.sh").string();
  const std::string command = "xvfb-run -a -s '-screen 0 640x800x24' " + walker + " " +
                              OrvantaBinary().string() + " " + (folder / "data").string() + " " +
                              script.string() + " " + folder.path().string() + " 2> " +
                              (folder / "script.err").string();
  const int status = std::system(command.c_str());
  const std::string log = ReadWhole(folder / "run.log");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "status " << status << "\n"
      << ReadWhole(folder / "script.err") << log;
}

}  // namespace
}  // namespace app::testing_cli
