// The demo end to end, as `scripts/run` plays it but headless, smaller and on its short path:
// start-up, Main, AR with the synthetic camera finding, losing and finding the Cover and then
// the Recipe, whose content a tap loads. Checks the recording (streams, duration, the cover
// video's tone), the picture (the video's frame inside the page's true corners) and that the
// printed summary says what the run's log and events say.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <regex>

#include "content_tree_fixture.h"
#include "orvanta_process.h"
#include "support/media_probe.h"

namespace app {
namespace {

using namespace testing_cli;

constexpr int kWidth = 288;
constexpr int kHeight = 512;
constexpr int kFps = 15;
constexpr double kCameraFps = 30;  // the demo's camera scene

// The cover template's video plane in the page's frame (units of the picture's width, +y up,
// the picture 480x640): centre (0, 0.2), 0.75 x 0.5625; as fractions of the picture from its
// top-left corner.
const cv::Rect2d kVideoOnPicture(0.125, 0.5 - (0.2 + 0.28125) * 0.75, 0.75, 0.5625 * 0.75);

struct LogLine {
  double time = 0;
  std::string message;
};

std::vector<LogLine> ReadLog(const std::filesystem::path& file) {
  std::vector<LogLine> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_object()) lines.push_back({json.value("time", 0.0), json.value("message", "")});
  }
  return lines;
}

// The first line starting with `text` (the script's own step lines start otherwise).
const LogLine* FirstStartingWith(const std::vector<LogLine>& log, const std::string& text) {
  for (const LogLine& line : log)
    if (line.message.starts_with(text)) return &line;
  return nullptr;
}

// The summary line that starts with `label`, without it.
std::string SummaryValue(const std::string& out, const std::string& label) {
  const auto at = out.find(label);
  if (at == std::string::npos) return {};
  const auto begin = out.find_first_not_of(' ', at + label.size());
  return out.substr(begin, out.find('\n', begin) - begin);
}

// The Cover's picture corners (top left, top right, bottom right, bottom left) in the newest
// camera frame taken by `time`, from the camera's ground truth (the run takes every other one).
std::vector<cv::Point2f> CoverCorners(const std::filesystem::path& truth, double time) {
  const long long due = static_cast<long long>(std::floor(time * kCameraFps + 1e-6));
  std::vector<cv::Point2f> corners;
  std::ifstream in(truth);
  for (std::string line; std::getline(in, line);) {
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object() || json["frame"].get<long long>() > due) continue;
    corners.clear();
    for (const auto& page : json["pages"])
      if (page["name"] == "Cover" && page["present"].get<bool>())
        for (const auto& c : page["corners"])
          corners.emplace_back(c[0].get<float>(), c[1].get<float>());
  }
  return corners;
}

// How far `shot` is from `picture` laid over the given screen quad: the mean absolute
// difference of the pixels well inside it, once the picture's brightness matches the shot's.
double DifferenceInside(const cv::Mat& shot, const cv::Mat& picture,
                        const std::vector<cv::Point2f>& quad) {
  const std::vector<cv::Point2f> own = {
      {0, 0},
      {static_cast<float>(picture.cols), 0},
      {static_cast<float>(picture.cols), static_cast<float>(picture.rows)},
      {0, static_cast<float>(picture.rows)}};
  const cv::Mat toScreen = cv::getPerspectiveTransform(own, quad);
  cv::Mat warped, mask;
  cv::warpPerspective(picture, warped, toScreen, shot.size());
  cv::warpPerspective(cv::Mat(picture.size(), CV_8U, cv::Scalar(255)), mask, toScreen, shot.size());
  cv::erode(mask, mask, cv::Mat(), {-1, -1}, 3);
  // The content is lit: its brightness is matched before the comparison.
  const cv::Scalar seen = cv::mean(shot, mask);
  const cv::Scalar laid = cv::mean(warped, mask);
  std::vector<cv::Mat> channels;
  cv::split(warped, channels);
  for (int c = 0; c < 3; ++c)
    channels[c].convertTo(channels[c], -1, seen[c] / std::max(1.0, laid[c]));
  cv::merge(channels, warped);
  cv::Mat difference;
  cv::absdiff(shot, warped, difference);
  const cv::Scalar mean = cv::mean(difference, mask);
  return (mean[0] + mean[1] + mean[2]) / 3;
}

// A sub-rectangle (fractions) of the quad spanned by `corners`.
std::vector<cv::Point2f> Within(const std::vector<cv::Point2f>& corners, const cv::Rect2d& part) {
  const std::vector<cv::Point2f> unit = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const cv::Mat toQuad = cv::getPerspectiveTransform(unit, corners);
  std::vector<cv::Point2f> inside = {
      {static_cast<float>(part.x), static_cast<float>(part.y)},
      {static_cast<float>(part.x + part.width), static_cast<float>(part.y)},
      {static_cast<float>(part.x + part.width), static_cast<float>(part.y + part.height)},
      {static_cast<float>(part.x), static_cast<float>(part.y + part.height)}};
  std::vector<cv::Point2f> out;
  cv::perspectiveTransform(inside, out, toQuad);
  return out;
}

TEST(DemoRunTest, TheDemoRecordsThePageComingAliveAndItsSummaryIsWhatTheRunLogged) {
  testing_support::TemporaryFolder out;
  const std::filesystem::path root = testing_content::SourceDir();
  const ProcessResult run =
      RunProgram({"/bin/bash", (root / "scripts/demo").string(), "--orvanta",
                  OrvantaBinary().string(), "--out", out.path().string(), "--size",
                  std::to_string(kWidth) + "x" + std::to_string(kHeight), "--fps",
                  std::to_string(kFps), "--short"},
                 std::chrono::seconds(240));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err
                             << ReadWhole(out / "orvanta-demo.log").substr(0, 4000);
  const std::vector<LogLine> log = ReadLog(out / "demo/log.jsonl");

  // The recording: both streams, as long as the run says it recorded, the cover's tone in it.
  const LogLine* recordedLine = FirstStartingWith(log, "Recorded ");
  ASSERT_NE(recordedLine, nullptr);
  const double recorded = std::stod(recordedLine->message.substr(9));
  const auto probe = testing_support::ProbeMedia(out / "orvanta-demo.mp4");
  ASSERT_TRUE(probe);
  const nlohmann::json* video = testing_support::FindStream(*probe, "video");
  const nlohmann::json* audio = testing_support::FindStream(*probe, "audio");
  ASSERT_TRUE(video && audio) << probe->dump();
  EXPECT_EQ((*video)["width"], kWidth);
  EXPECT_EQ((*video)["height"], kHeight);
  EXPECT_EQ((*audio)["codec_name"], "aac");
  EXPECT_NEAR(std::stod((*video)["duration"].get<std::string>()), recorded, 1.0 / kFps);
  EXPECT_NEAR(std::stod((*audio)["duration"].get<std::string>()), recorded, 1.0 / kFps);
  EXPECT_GT(recorded, 15.0) << "the path is played to its end";

  const LogLine* shown = FirstStartingWith(log, "Done Animating");
  ASSERT_NE(shown, nullptr);
  constexpr int kRate = 8000;
  const std::vector<float> sound =
      testing_support::DecodeFirstChannel(out / "orvanta-demo.mp4", kRate);
  const auto stretch = [&](double from, double seconds) {
    const auto begin = std::min(sound.size(), static_cast<std::size_t>(from * kRate));
    const auto end = std::min(sound.size(), begin + static_cast<std::size_t>(seconds * kRate));
    return std::vector<float>(sound.begin() + static_cast<long>(begin),
                              sound.begin() + static_cast<long>(end));
  };
  EXPECT_GT(testing_support::ToneAmplitude(stretch(shown->time, 0.5), kRate, 440), 0.1)
      << "the cover's video is heard once its content is shown";
  EXPECT_LT(testing_support::ToneAmplitude(stretch(0, 0.5), kRate, 440), 0.01)
      << "the start-up is silent";

  // The picture: the cover video's frame fills the video plane's place on the page, where the
  // camera's ground truth puts the page; the printed cover there is not what is seen.
  const cv::Mat shot = cv::imread((out / "orvanta-demo.png").string(), cv::IMREAD_COLOR);
  ASSERT_FALSE(shot.empty());
  ASSERT_EQ(shot.size(), cv::Size(kWidth, kHeight));
  const LogLine* screenshot = nullptr;
  for (const LogLine& line : log)
    if (line.message.starts_with("Script step line") &&
        line.message.find(": screenshot ") != std::string::npos)
      screenshot = &line;
  ASSERT_NE(screenshot, nullptr);
  const std::vector<cv::Point2f> page = CoverCorners(out / "demo/truth.jsonl", screenshot->time);
  ASSERT_EQ(page.size(), 4u) << "the cover is in view at " << screenshot->time << " s";
  const std::vector<cv::Point2f> videoQuad = Within(page, kVideoOnPicture);
  cv::VideoCapture clip((testing_content::SampleAuthoringFolder() / "Media/cover.mp4").string());
  ASSERT_TRUE(clip.isOpened());
  double best = 1e9;
  for (cv::Mat frame; clip.read(frame);)
    best = std::min(best, DifferenceInside(shot, frame, videoQuad));
  const cv::Mat cover = cv::imread(
      (testing_content::SampleAuthoringFolder() / "Images/Targets/Magazine/cover.jpg").string());
  const cv::Mat coverUnderVideo =
      cover(cv::Rect(static_cast<int>(kVideoOnPicture.x * cover.cols),
                     static_cast<int>(kVideoOnPicture.y * cover.rows),
                     static_cast<int>(kVideoOnPicture.width * cover.cols),
                     static_cast<int>(kVideoOnPicture.height * cover.rows)));
  const double printed = DifferenceInside(shot, coverUnderVideo, videoQuad);
  // Seen: about 7 grey levels from the best frame, 68 from the printed cover.
  EXPECT_LT(best, 25) << "no frame of the cover video is seen on the page";
  EXPECT_GT(printed, 3 * best) << "the printed cover shows where the video should be";

  // The summary says what the log and the analytics events say.
  std::map<std::string, int> found;
  std::ifstream events(out / "demo/data/analytics.jsonl");
  for (std::string line; std::getline(events, line);) {
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_object() && json["name"] == "targetFound")
      ++found[json["parameters"]["targetName"].get<std::string>()];
  }
  // The path is deterministic: the Cover is found, lost and found again, the Recipe once.
  EXPECT_EQ(found["Cover"], 2);
  EXPECT_EQ(found["Recipe"], 1);
  EXPECT_EQ(SummaryValue(run.out, "Targets found:"),
            "Cover (found 2 times), Recipe (found 1 time)");
  std::vector<std::string> bundles;
  for (const LogLine& line : log)
    if (line.message.starts_with("Content bundle loaded: "))
      bundles.push_back(line.message.substr(23));
  EXPECT_EQ(bundles,
            (std::vector<std::string>{"content/magazine/cover", "content/magazine/recipe"}));
  EXPECT_EQ(SummaryValue(run.out, "Bundles loaded:"),
            "2 (content/magazine/cover, content/magazine/recipe)");
  EXPECT_NEAR(std::stod(SummaryValue(run.out, "Seconds recorded:")), recorded, 0.005);
}

}  // namespace
}  // namespace app
