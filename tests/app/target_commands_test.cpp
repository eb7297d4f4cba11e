/*
 * Runs the target compile command on sample pictures and reads its output files back, then builds
 * host platforms with different camera and tracker settings. The compile tests go through one
 * helper that captures the console, so they can check both the status and the error text. Files
 * the tests write go to a temporary folder of their own.
 */
#include "app/target_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/host_platform.h"
#include "backends/tracking/target_description.h"
#include "support/source_dir.h"
#include "support/temporary_folder.h"

namespace app {
namespace {

std::filesystem::path SamplePicture(const char* name) {
  return testing_support::SourceDir() / "examples/sample-content/Images/Targets" / name;
}

// A file that cannot be opened gives no bytes, so Read is then handed an empty vector.
platform::Result<platform::TargetDescription> ReadDescription(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  return platform::TargetDescription::Read(bytes);
}

// Both streams are captured around the command and released before returning, since GoogleTest
// allows one capture of a stream at a time. The standard output is dropped; the error text is
// handed over only when asked for.
int Compile(const TargetCompileOptions& options, std::string* err = nullptr) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = TargetCompileCommand(options);
  (void)testing::internal::GetCapturedStdout();
  const std::string captured = testing::internal::GetCapturedStderr();
  if (err) *err = captured;
  return status;
}

// One picture makes the output path the file itself; two make it a folder with one .target file
// for each picture.
TEST(TargetCompile, WritesOneDescriptionOrAFolderOfThem) {
  testing_support::TemporaryFolder folder;
  ASSERT_EQ(Compile({.pictures = {SamplePicture("Magazine/cover.jpg")},
                     .output = folder.path() / "cover.target",
                     .name = "Cover",
                     .scale = 0.21f,
                     .uid = "c1"}),
            0);
  auto one = ReadDescription(folder.path() / "cover.target");
  ASSERT_TRUE(one) << one.Error();
  EXPECT_EQ(one.Value().name, "Cover");
  EXPECT_EQ(one.Value().uid, "c1");
  EXPECT_FLOAT_EQ(one.Value().scale, 0.21f);

  ASSERT_EQ(
      Compile({.pictures = {SamplePicture("Poster/left.jpg"), SamplePicture("Poster/right.jpg")},
               .output = folder.path() / "poster"}),
      0);
  auto right = ReadDescription(folder.path() / "poster" / "right.target");
  ASSERT_TRUE(right) << right.Error();
  // With no name or scale given, the name comes from the picture's file name without its
  // extension, and the scale is 1.
  EXPECT_EQ(right.Value().name, "right");
  EXPECT_FLOAT_EQ(right.Value().scale, 1.0f);
}

TEST(TargetCompile, FailuresNameWhatFailed) {
  testing_support::TemporaryFolder folder;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // command reads it.
  std::ofstream(folder.path() / "text.jpg") << "not a picture";
  // A different picture under the name cover.png: it shares only the stem with cover.jpg, which is
  // enough for both to claim cover.target.
  std::filesystem::copy_file(SamplePicture("Magazine/back.jpg"), folder.path() / "cover.png");
  struct Case {
    TargetCompileOptions options;
    std::string error;
  };
  // --name is refused with two pictures, as one name cannot tell two descriptions apart. The last
  // case expects the full output path in the message.
  const Case cases[] = {
      {{.pictures = {folder.path() / "missing.jpg"}, .output = folder.path() / "a.target"},
       "cannot read"},
      {{.pictures = {folder.path() / "text.jpg"}, .output = folder.path() / "a.target"},
       "text.jpg"},
      {{.pictures = {SamplePicture("Poster/left.jpg"), SamplePicture("Poster/right.jpg")},
        .output = folder.path() / "p",
        .name = "x"},
       "--name"},
      {{.pictures = {SamplePicture("Poster/left.jpg")},
        .output = folder.path() / "no/such/dir/a.target"},
       "cannot write"},
      {{.pictures = {SamplePicture("Magazine/cover.jpg"), folder.path() / "cover.png"},
        .output = folder.path() / "same"},
       "cover.png would both be described in " +
           (folder.path() / "same" / "cover.target").string()},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_NE(Compile(c.options, &err), 0) << c.error;
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
  // The clash must be found before the first description is written, or cover.jpg would have left
  // its file here.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "same" / "cover.target"))
      << "nothing is written when two pictures share a name";
}

// Without a camera setting there is still a tracking service but no camera. A setting that cannot
// be met shows up in error(), which names the device or file.
TEST(HostPlatformTracking, WiresTheCameraAndTrackerOrSaysWhyNot) {
  testing_support::TemporaryFolder folder;
  HostPlatform none({.dataDir = folder.path() / "a"});
  ASSERT_EQ(none.error(), "");
  EXPECT_NE(none.services().tracking, nullptr);
  EXPECT_EQ(none.services().camera, nullptr);

  HostPlatform webcam({.dataDir = folder.path() / "b", .camera = "webcam:/dev/no-such-video"});
  EXPECT_NE(webcam.error().find("webcam:/dev/no-such-video"), std::string::npos) << webcam.error();

  HostPlatform scripted({.dataDir = folder.path() / "c",
                         .tracker = "scripted:" + (folder.path() / "none.json").string()});
  EXPECT_NE(scripted.error().find("none.json"), std::string::npos) << scripted.error();

  // The scripted tracker needs a timeline file that exists; this one holds a single entry, for the
  // target cover at frame 0.
  std::ofstream(folder.path() / "timeline.json") << R"({"targets": {"cover": [{"frame": 0}]}})";
  HostPlatform timeline({.dataDir = folder.path() / "d",
                         .camera = "synthetic:" + SamplePicture("Magazine/cover.jpg").string(),
                         .tracker = "scripted:" + (folder.path() / "timeline.json").string()});
  ASSERT_EQ(timeline.error(), "");
  // Asserted rather than expected, because the next line dereferences the camera.
  ASSERT_NE(timeline.services().camera, nullptr);
  EXPECT_EQ(timeline.services().camera->Intrinsics().width, 640);
}

}  // namespace
}  // namespace app
