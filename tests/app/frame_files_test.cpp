// orvanta run writes its frames: every Nth into a folder, the last one as the screenshot, at the
// screen size asked for.
#include <gtest/gtest.h>

#include <filesystem>

#include "backends/codec/opencv_image_codec.h"
#include "orvanta_process.h"

namespace app::testing_cli {
namespace {

// ReadWhole gives the file as a string, while Decode takes a view of unsigned bytes; `bytes` must
// therefore outlive the call. EXPECT is used because ASSERT cannot return from a function with a
// result.
platform::Image DecodePng(const std::filesystem::path& file) {
  const std::string bytes = ReadWhole(file);
  auto image = platform::OpenCvImageCodec().Decode(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  EXPECT_TRUE(image.IsOk()) << file << ": " << image.Error();
  return image ? image.Value() : platform::Image{};
}

TEST(OrvantaFramesTest, EveryNthFrameAndTheLastAreWrittenAtTheAskedSize) {
  testing_support::TemporaryFolder folder;
  // Five frames are numbered 0 to 4, so every second one gives 0, 2 and 4. The run is offline and
  // needs no server.
  const ProcessResult run =
      RunOrvanta({"run", "--data", (folder / "data").string(), "--offline", "--frames", "5",
                  "--size", "90x160", "--frames-out", (folder / "frames").string(), "--every", "2",
                  "--screenshot", (folder / "last.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"frame_000000.png", "frame_000002.png", "frame_000004.png"})
    EXPECT_TRUE(std::filesystem::exists(folder / "frames" / name)) << name;
  // Without this check, a run that ignored --every and wrote all frames would pass as well.
  EXPECT_FALSE(std::filesystem::exists(folder / "frames" / "frame_000001.png"));
  const platform::Image last = DecodePng(folder / "last.png");
  EXPECT_EQ(last.width, 90);
  EXPECT_EQ(last.height, 160);
  // The logo (the accent, #FF8A3D) at its place a little above the middle of the start-up screen.
  const std::size_t logo = (static_cast<std::size_t>(160 - 1 - 96) * 90 + 45) * 4;
  // The pixel 96 up from the bottom is row 160 - 1 - 96 = 63 from the top; with column 45 and four
  // bytes a pixel its red byte is at (63 * 90 + 45) * 4 = 22860. The accent has red 255 and blue
  // 61, so the two bounds leave room for blending.
  EXPECT_GT(last.rgba[logo], 200);
  EXPECT_LT(last.rgba[logo + 2], 90);
}

TEST(OrvantaFramesTest, AMalformedSizeOrAnUnwritableScreenshotIsRefused) {
  testing_support::TemporaryFolder folder;
  const ProcessResult size =
      RunOrvanta({"run", "--data", (folder / "data").string(), "--size", "720by1280"});
  EXPECT_NE(size.exitCode, 0);
  EXPECT_NE(size.err.find("WxH"), std::string::npos) << size.err;

  const ProcessResult screenshot = RunOrvanta(
      {"run", "--data", (folder / "data").string(), "--offline", "--frames", "2", "--size", "40x40",
       "--screenshot", (folder / "missing" / "folder" / "last.png").string()});
  // The folders above the picture do not exist and are not created for it, so the run itself must
  // report the failed write.
  EXPECT_EQ(screenshot.exitCode, 1);
  EXPECT_NE(screenshot.err.find("cannot write"), std::string::npos) << screenshot.err;
}

}  // namespace
}  // namespace app::testing_cli
