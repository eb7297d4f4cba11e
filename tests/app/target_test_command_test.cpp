/*
 * Runs the target test command on a small synthetic scene and compares the figures it prints with
 * the same figures worked out directly from the tracking library. WriteScene makes the scene file,
 * RunTest runs the command and parses its output, and both sides of the comparison read that one
 * file. The failure test checks the exit status and message of runs that cannot start, including
 * one through the orvanta process itself.
 */
#include "app/target_test_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "backends/tracking/opencv_tracking_library.h"
#include "backends/tracking/tracking_figures.h"
#include "orvanta_process.h"
#include "support/source_dir.h"
#include "support/temporary_folder.h"
#include "support/tracking_sequences.h"

namespace app {
namespace {

// Absolute: the scene file naming it lies in another folder.
const std::filesystem::path kCover = std::filesystem::absolute(
    testing_support::SourceDir() / "examples/sample-content/Images/Targets/Magazine/cover.jpg");

// The cover swaying in, held still, and turned again, at 400×300.
std::filesystem::path WriteScene(const std::filesystem::path& folder) {
  // The pose is the same at frames 20 and 30, which gives the still stretch that the jitter figure
  // needs. The last key is at 39 because the 40 frames count from 0.
  const auto file = folder / "scene.json";
  std::ofstream(file) << nlohmann::json{
      {"width", 400},
      {"height", 300},
      {"frames", 40},
      {"seed", 3},
      {"pages",
       {{{"picture", kCover.string()},
         {"name", "cover"},
         {"width", 0.2},
         {"path",
          {{{"frame", 0}, {"position", {-0.04, 0, 0.42}}, {"rotation", {0, -15, 0}}},
           {{"frame", 20}, {"position", {0.02, 0, 0.40}}, {"rotation", {6, 12, 0}}},
           {{"frame", 30}, {"position", {0.02, 0, 0.40}}, {"rotation", {6, 12, 0}}},
           {{"frame", 39},
            {"position", {0.0, 0.01, 0.41}},
            {"rotation",
             {0, 0,
              4}}}}}}}}}.dump();
  return file;
}

// What one run left behind: its status, each line of standard output as JSON, and the error text.
struct Printed {
  int status = 0;
  std::vector<nlohmann::json> lines;
  std::string err;
};

// Every line of standard output has to be JSON, as parse throws on anything else; messages for
// people belong on the error stream.
Printed RunTest(const TargetTestOptions& options) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The command runs while this is initialized, so both captures must already be active.
  Printed printed{.status = TargetTestCommand(options)};
  std::istringstream out(testing::internal::GetCapturedStdout());
  printed.err = testing::internal::GetCapturedStderr();
  for (std::string line; std::getline(out, line);)
    printed.lines.push_back(nlohmann::json::parse(line));
  return printed;
}

// The figures are computed twice, by the command and by hand, so no recorded numbers have to be
// kept up to date here.
TEST(TargetTest, OnASyntheticSceneItStatesTheBenchmarksErrorFigures) {
  testing_support::TemporaryFolder folder;
  const auto sceneFile = WriteScene(folder.path());
  const Printed printed =
      RunTest({.targets = {kCover}, .camera = "synthetic:" + sceneFile.string()});
  ASSERT_EQ(printed.status, 0) << printed.err;
  // 40 frames and one summary make 41 lines. It is asserted because the lines are indexed below.
  ASSERT_EQ(printed.lines.size(), 41u) << "a line a frame and the summary";
  EXPECT_EQ(printed.lines[5]["frame"], 5);
  EXPECT_EQ(printed.lines[5]["report"], 5) << "inline, a frame's report is on that frame";
  const nlohmann::json& summary = printed.lines.back()["summary"];

  // The same scene the benchmarks' way.
  platform::ImageTrackerSettings settings;
  // Tracking must run inline here as in the command, so that a report belongs to the frame it was
  // made from and the two runs can agree.
  settings.threaded = false;
  const platform::OpenCvTrackingLibrary library(settings);
  auto targets = platform::MakeTargets(
      library, {{"cover", platform::SamplePicture("Targets/Magazine/cover.jpg")}});
  auto tracker = library.CreateImageTracker();
  tracker->LoadTarget(targets[0], nullptr);
  tracker->Start();
  auto scene = platform::SyntheticScene::FromJsonFile(sceneFile);
  ASSERT_TRUE(scene) << scene.Error();
  const platform::SequenceRun run =
      platform::RunSequence(platform::SyntheticRenderer(scene.Value()), *tracker);
  std::vector<double> errors;
  int tracked = 0;
  for (const auto& frame : run.frames) {
    if (frame[0].tracked) ++tracked;
    // Corner errors count only where the page is at least 99% in view, while the tracked count
    // above takes every tracked frame.
    if (frame[0].tracked && frame[0].truth.inView >= 0.99)
      errors.push_back(platform::CornerError(frame[0]));
  }
  // At least 31 of the 40 frames must qualify, so the median and 95th percentile do not rest on a
  // handful of values.
  ASSERT_GT(errors.size(), 30u);
  EXPECT_NEAR(summary["cornerErrorMedianPx"], platform::Percentile(errors, 0.5), 1e-4);
  EXPECT_NEAR(summary["cornerErrorP95Px"], platform::Percentile(errors, 0.95), 1e-4);
  // The share is taken over all 40 frames: 39 tracked frames would give 0.975.
  EXPECT_NEAR(summary["foundShare"], tracked / 40.0, 1e-9);
  EXPECT_EQ(summary["losses"], 0);
  // The count starts at 1, so a target found on the very first frame gives 1, not 0.
  EXPECT_GE(summary["framesToFound"], 1);
  EXPECT_LE(summary["framesToFound"], 2);
  EXPECT_GE(summary["stillJitterRmsPx"], 0.0) << "frames 20-30 are still";
  EXPECT_LT(summary["stillJitterRmsPx"], 0.5);
}

// A run that fails inside the command returns 1, while a wrong command line exits with 2, so a
// caller can tell them apart.
TEST(TargetTest, FailuresNameWhatFailedAndUsageErrorsExitTwo) {
  testing_support::TemporaryFolder folder;
  const auto sceneFile = WriteScene(folder.path());
  const struct {
    TargetTestOptions options;
    std::string message;
  } cases[] = {
      {{.targets = {folder.path() / "missing.jpg"}, .camera = "synthetic:" + sceneFile.string()},
       "cannot read " + (folder.path() / "missing.jpg").string()},
      {{.targets = {kCover}, .camera = "none"}, "--camera none has no frames to test on"},
      {{.targets = {kCover},
        .camera = "synthetic:" + sceneFile.string(),
        .truth = folder.path() / "no-truth.jsonl"},
       "cannot read the truth file"},
  };
  // The status is compared with 1 exactly, since a nonzero check would also accept the usage code
  // 2.
  for (const auto& c : cases) {
    const Printed printed = RunTest(c.options);
    EXPECT_EQ(printed.status, 1) << c.message;
    EXPECT_NE(printed.err.find(c.message), std::string::npos) << printed.err;
  }
  // This goes through the command line rather than TargetTestOptions, because the missing --camera
  // is reported as a usage error there.
  const auto usage = testing_cli::RunOrvanta({"target", "test", kCover.string()});
  EXPECT_EQ(usage.exitCode, 2) << usage.err;
  EXPECT_NE(usage.err.find("--camera is required"), std::string::npos) << usage.err;
}

}  // namespace
}  // namespace app
