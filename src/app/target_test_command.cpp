/*
 * Runs the image tracker over a camera's frames and reports how well it found and followed the
 * targets. TargetTestCommand loads the targets, then submits each frame, polls for a report,
 * prints a JSON line and keeps a FrameRecord. A report may concern an earlier frame than the one
 * just submitted, so each record notes which frame its corners belong to. When truth is available,
 * ReadTruth loads it after the run and the records are compared with it. A summary is the last
 * line printed.
 */
#include "app/target_test_command.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/exit_status.h"
#include "backends/camera/camera_sources.h"
#include "backends/tracking/image_tracking_core.h"
#include "backends/tracking/opencv_tracking_library.h"
#include "backends/tracking/pose_from_corners.h"
#include "backends/tracking/tracking_figures.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
using Corners = std::vector<cv::Point2f>;

int Fail(const std::string& message) {
  std::cerr << "orvanta target test: " << message << "\n";
  return exit_status::kFailed;
}

// A ".target" file is loaded as a finished description; any other file is decoded as a picture and
// named after its stem. `scale` applies only to pictures and is not passed on for a description.
platform::Result<std::shared_ptr<platform::ImageTarget>> LoadTarget(
    const platform::OpenCvTrackingLibrary& library, const std::filesystem::path& file,
    float scale) {
  using Failed = platform::Result<std::shared_ptr<platform::ImageTarget>>;
  std::ifstream in(file, std::ios::binary);
  if (!in) return Failed::Failure("cannot read " + file.string());
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  const auto buffer = platform::TrackingBuffer::CopyOf(bytes);
  if (file.extension() == ".target") {
    auto target = library.CreateImageTargetFromData(*buffer);
    if (!target) return Failed::Failure(file.string() + ": " + target.Error());
    return target;
  }
  auto image = library.DecodeImage(*buffer);
  if (!image) return Failed::Failure(file.string() + ": " + image.Error());
  auto target = library.CreateImageTarget(
      {.image = image.Value(), .name = file.stem().string(), .scale = scale});
  if (!target) return Failed::Failure(file.string() + ": " + target.Error());
  return target;
}

// Where a page really is in one frame. ReadTruth stores only pages with four corners, which
// MeanDistance relies on.
struct PageTruth {
  Corners corners;
  double inView = 0;
};
// [frame][page name]
using Truth = std::map<long long, std::map<std::string, PageTruth>>;

// Reads one JSON object a line. Blank lines are skipped but still counted, so an error names the
// right line, and one bad line fails the whole file.
platform::Result<Truth> ReadTruth(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return platform::Result<Truth>::Failure("cannot read the truth file " + file.string());
  Truth truth;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object() || !json.contains("frame") || !json["pages"].is_array())
      return platform::Result<Truth>::Failure(file.string() + " line " + std::to_string(number) +
                                              ": not a frame of truth");
    // Creates the frame's entry even when no page in it is usable, so a known frame may have no
    // pages.
    auto& pages = truth[json["frame"].get<long long>()];
    for (const auto& page : json["pages"]) {
      // A page left out here is later not found by name and so is not scored, rather than counted
      // as an error.
      if (!page.value("present", true) || !page["corners"].is_array() ||
          page["corners"].size() != 4)
        continue;
      PageTruth t{.inView = page.value("inView", 1.0)};
      for (const auto& c : page["corners"])
        t.corners.emplace_back(c.at(0).get<float>(), c.at(1).get<float>());
      pages[page.value("name", "")] = t;
    }
  }
  return platform::Result<Truth>::Success(std::move(truth));
}

// Compares corner i with corner i, so both lists need four corners in the same order. If each is
// off by (3, 4), the result is 5.
double MeanDistance(const Corners& a, const Corners& b) {
  double sum = 0;
  for (int i = 0; i < 4; ++i) sum += cv::norm(a[i] - b[i]);
  return sum / 4;
}

// What a frame's newest report said of each target, by name.
struct FrameRecord {
  // `index` is the frame submitted, `report` the frame the newest report was computed on, or -1
  // before the first report.
  long long index = 0, report = -1;
  std::map<std::string, Corners> tracked;
};

}  // namespace

int TargetTestCommand(const TargetTestOptions& options) {
  if (!(options.scale > 0)) return Fail("--scale must be positive");
  platform::ImageTrackerSettings settings;
  settings.threaded = options.threaded;
  const platform::OpenCvTrackingLibrary library(settings);
  std::vector<std::shared_ptr<platform::ImageTarget>> targets;
  for (const auto& file : options.targets) {
    auto target = LoadTarget(library, file, options.scale);
    if (!target) return Fail(target.Error());
    targets.push_back(target.Value());
  }
  // A synthetic scene knows its truth: it writes it to a scratch file that is read back.
  const bool synthetic = options.camera.starts_with("synthetic:");
  // A truth file that is given takes precedence. The scratch file's name holds the process id, so
  // that runs side by side do not share one.
  std::filesystem::path truthFile = options.truth;
  if (truthFile.empty() && synthetic)
    truthFile = std::filesystem::temp_directory_path() /
                ("orvanta-target-test-" + std::to_string(::getpid()) + ".jsonl");
  // The camera gets the scratch path only when no truth file was given; a given one is only read.
  auto camera = platform::OpenCameraSource(
      options.camera, {.pacing = platform::CameraPacing::Stepped,
                       .verticalFov = options.cameraFov,
                       .truthFile = options.truth.empty() && synthetic ? truthFile : ""});
  if (!camera) return Fail(camera.Error());
  // A successful result can still hold no device, so this comes before the dereference.
  if (!camera.Value()) return Fail("--camera none has no frames to test on");
  platform::CameraDevice& device = *camera.Value();

  auto tracker = library.CreateImageTracker();
  for (const auto& target : targets) tracker->LoadTarget(target, nullptr);
  // Asks for as many targets at once as were loaded, so that none has to wait for another to be
  // lost.
  tracker->SetSimultaneousNum(static_cast<int>(targets.size()));
  tracker->Start();

  const bool live = options.camera.starts_with("webcam");
  std::vector<FrameRecord> records;
  // Outlives the loop's passes: a frame without a new report keeps the corners of the last one.
  std::map<std::string, Corners> tracked;
  long long reportFrame = -1, firstFound = -1, losses = 0, foundFrames = 0;
  double busy = 0;
  const auto start = Clock::now();
  // Zero or fewer frames means running until the camera gives no more.
  for (long long f = 0; options.frames <= 0 || f < options.frames; ++f) {
    // Time advances by 1/30 s a frame, so frame 60 is at 2.0 s. A threaded run also sleeps until
    // that moment; otherwise it goes as fast as it can.
    const double now = f / 30.0;
    if (options.threaded) std::this_thread::sleep_until(start + std::chrono::duration<double>(now));
    auto frame = device.TakeFrame(now);
    // A webcam may not have its next frame ready, so it is asked up to 400 times, 5 ms apart,
    // about two seconds. For other sources a missing frame is the end.
    for (int wait = 0; !frame && live && wait < 400; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      frame = device.TakeFrame(now);
    }
    if (!frame) break;
    // Times only the submit and the poll, which keeps waiting for the camera and printing out of
    // msPerFrame.
    const auto before = Clock::now();
    tracker->SubmitFrame(frame);
    const std::optional<platform::TrackerResult> result = tracker->Poll();
    busy += std::chrono::duration<double>(Clock::now() - before).count();
    nlohmann::json line{{"frame", frame->index}};
    nlohmann::json found = nlohmann::json::array(), lost = nlohmann::json::array();
    if (result) {
      reportFrame = result->frameIndex;
      // Each report replaces the whole set, so a target it does not mention is no longer tracked.
      tracked.clear();
      for (const auto& t : result->found) found.push_back(t->name());
      for (const auto& t : result->lost) lost.push_back(t->name());
      losses += static_cast<long long>(result->lost.size());
      for (const platform::TargetInstance& instance : result->instances) {
        // The cast holds because LoadTarget, the source of all loaded targets, yields only image
        // targets.
        const auto& target = static_cast<const platform::ImageTarget&>(*instance.target);
        // Uses the intrinsics of the frame the report was computed on, which need not be the one
        // just submitted.
        tracked[target.name()] = platform::CornersFromPose(instance.pose, target.scale(),
                                                           target.scale() * target.aspectRatio(),
                                                           platform::IntrinsicsOf(*result->frame));
      }
    }
    // Counts the frames before the first find: found on the third frame gives 2, never found stays
    // -1.
    if (firstFound < 0 && !tracked.empty()) firstFound = static_cast<long long>(records.size());
    if (!tracked.empty()) ++foundFrames;
    nlohmann::json instances = nlohmann::json::array();
    if (result)
      for (const platform::TargetInstance& instance : result->instances) {
        nlohmann::json corners = nlohmann::json::array();
        for (const auto& c : tracked[instance.target->name()]) corners.push_back({c.x, c.y});
        instances.push_back(
            {{"name", instance.target->name()}, {"corners", corners}, {"pose", instance.pose.m}});
      }
    line["report"] = reportFrame;
    line["found"] = found;
    line["lost"] = lost;
    // Left out when no new report came, while "report" repeats the earlier frame number.
    if (result) line["tracked"] = instances;
    std::cout << line.dump() << "\n";
    records.push_back({frame->index, reportFrame, tracked});
  }
  device.Close();
  if (records.empty()) return Fail("camera " + options.camera + " gave no frames");

  // A double, so that the shares below are not integer divisions: 45 of 60 frames gives 0.75. The
  // check above rules out zero.
  const auto frames = static_cast<double>(records.size());
  nlohmann::json summary{{"frames", records.size()},
                         {"foundShare", foundFrames / frames},
                         {"losses", losses},
                         {"framesToFound", firstFound},
                         {"msPerFrame", 1000 * busy / frames}};
  if (!truthFile.empty()) {
    auto truth = ReadTruth(truthFile);
    // Removes only the scratch file, and does so before the error check, so a file that failed to
    // parse does not stay behind.
    if (options.truth.empty()) std::filesystem::remove(truthFile);
    if (!truth) return Fail(truth.Error());
    // The corner error is the pose's against the frame it was computed on (the picture drawn
    // behind it); jitter is the reported corners' motion between still frames of the truth.
    std::vector<double> errors;
    double jitterSquares = 0;
    int jitterSamples = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const FrameRecord& r = records[i];
      // Looks up the frame that was reported on, not the one submitted, or a late report would be
      // charged with the page's motion since.
      const auto own = truth.Value().find(r.report);
      for (const auto& [name, corners] : r.tracked) {
        if (own == truth.Value().end()) continue;
        const auto page = own->second.find(name);
        // Pages less than 99 % in view are not scored.
        if (page == own->second.end() || page->second.inView < 0.99) continue;
        errors.push_back(MeanDistance(corners, page->second.corners));
        // Jitter needs the same target in the record before; testing i first keeps the index from
        // going below zero.
        if (i == 0 || !records[i - 1].tracked.contains(name)) continue;
        const auto previous = truth.Value().find(records[i - 1].report);
        // Goes on only if the true corners moved by 0.01 pixels or less on average, so that what
        // remains is the tracker's own motion.
        if (previous == truth.Value().end() || !previous->second.contains(name) ||
            MeanDistance(previous->second.at(name).corners, page->second.corners) > 0.01)
          continue;
        // Each corner is a sample of its own, so one target adds four for a pair of records.
        for (int c = 0; c < 4; ++c) {
          const cv::Point2f d = corners[c] - records[i - 1].tracked.at(name)[c];
          jitterSquares += d.dot(d);
          ++jitterSamples;
        }
      }
    }
    summary["cornerErrorMedianPx"] = platform::Percentile(errors, 0.5);
    summary["cornerErrorP95Px"] = platform::Percentile(errors, 0.95);
    // The root of the mean square: a sum of 2 over 8 samples gives 0.5. -1 says that there was no
    // still pair to measure.
    summary["stillJitterRmsPx"] = jitterSamples ? std::sqrt(jitterSquares / jitterSamples) : -1;
  }
  std::cout << nlohmann::json{{"summary", summary}}.dump() << "\n";
  return exit_status::kOk;
}

}  // namespace app
