// Speed of the image tracker at 640×480, in one run: following one found target; recognition
// with 1, 10 and 100 targets loaded beside the same recognition done the plain way (ORB, brute
// force against every target in turn, RANSAC), with both recognition rates; and loading 100
// targets from compiled descriptions against loading them from their pictures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "backends/tracking/feature_image_target.h"
#include "backends/tracking/opencv_tracking_library.h"
#include "backends/tracking/recogniser.h"
#include "one_opencv_thread.h"
#include "plain_recogniser.h"
#include "tracking_bench_pictures.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

using tracking_bench::OneOpenCvThread;

// Built on the first call and kept for the rest of the run, so the benchmarks share one set and
// the returned reference stays valid. The position in this list is the target's number everywhere
// below.
const tracking_bench::Pictures& Pictures100() {
  static const auto pictures = tracking_bench::TargetPictures(100);
  return pictures;
}

// Loaded once, on first use, and in the order of Pictures100, since callers pair the two lists by
// index. The library that makes them is a temporary gone by the end of the return statement, so
// the targets have to outlive it.
const std::vector<std::shared_ptr<ImageTarget>>& Targets100() {
  static const auto targets = [] {
    ImageTrackerSettings settings;
    settings.threaded = false;
    return MakeTargets(OpenCvTrackingLibrary(settings), Pictures100());
  }();
  return targets;
}

// Frames showing the first twenty targets in five poses each, with their names.
const std::vector<std::pair<std::string, cv::Mat>>& RecognitionFrames() {
  static const auto frames = [] {
    std::vector<std::pair<std::string, cv::Mat>> out;
    const std::array<PageKey, 5> poses{
        PageKey{0, {0, 0, 0.32}, {0, 0, 0}}, PageKey{0, {0.04, 0.02, 0.38}, {15, -20, 5}},
        PageKey{0, {-0.05, -0.02, 0.45}, {-20, 15, -10}}, PageKey{0, {0.02, 0, 0.55}, {5, 30, 20}},
        PageKey{0, {-0.02, 0.03, 0.30}, {-25, -5, 45}}};
    // The order matters: target t fills frames 5t to 5t + 4, and the recognition benchmark gets
    // the target back as frame / 5. Frame 37, for example, shows target 7 in its third pose.
    // Another number of poses needs that divisor changed too.
    for (int t = 0; t < 20; ++t)
      for (const PageKey& pose : poses) {
        SyntheticScene scene{.frameCount = 1, .seed = static_cast<unsigned>(t)};
        scene.pages.push_back({.name = Pictures100()[t].first,
                               .picture = Pictures100()[t].second,
                               .width = 0.2,
                               .path = {pose}});
        cv::Mat grey;
        cv::cvtColor(SyntheticRenderer(scene).Render(0).rgb, grey, cv::COLOR_RGB2GRAY);
        out.emplace_back(Pictures100()[t].first, grey);
      }
    return out;
  }();
  return frames;
}

// Renders all 120 frames before the timed loop, so an iteration costs only one SubmitFrame and one
// Poll. The page drifts and turns slowly between two poses, which gives the tracker small motion
// from frame to frame.
void BM_FollowOneFoundTarget(benchmark::State& state) {
  const OneOpenCvThread oneThread;
  ImageTrackerSettings settings;
  settings.threaded = false;
  OpenCvTrackingLibrary library(settings);
  auto tracker = library.CreateImageTracker();
  tracker->LoadTarget(Targets100()[0], nullptr);
  tracker->Start();
  SyntheticScene scene{.frameCount = 120};
  scene.pages.push_back(
      {.name = Pictures100()[0].first,
       .picture = Pictures100()[0].second,
       .width = 0.2,
       .path = {{0, {-0.03, 0, 0.34}, {5, -10, 0}}, {119, {0.03, 0.01, 0.30}, {-5, 10, 3}}}});
  SyntheticRenderer renderer(scene);
  std::vector<std::shared_ptr<const CameraFrame>> frames;
  for (int f = 0; f < scene.frameCount; ++f) {
    const cv::Mat rgb = renderer.Render(f).rgb;
    auto frame = std::make_shared<CameraFrame>();
    *frame = {.index = f,
              .timestamp = f / 30.0,
              .width = rgb.cols,
              .height = rgb.rows,
              .intrinsics = renderer.intrinsics()};
    // Copies the pixels, because the rendered image goes away at the end of this pass. total()
    // counts pixels, hence three bytes for each, and the single range needs rows stored without
    // gaps between them.
    frame->rgb.assign(rgb.data, rgb.data + rgb.total() * 3);
    frames.push_back(frame);
  }
  // These frames go through untimed so that finding the target stays out of the measurement; the
  // timed loop goes on from frame 3.
  for (int f = 0; f < 3; ++f) {
    tracker->SubmitFrame(frames[f]);
    (void)tracker->Poll();
  }
  std::size_t next = 3, tracked = 0, total = 0;
  for (auto _ : state) {
    tracker->SubmitFrame(frames[next]);
    auto result = tracker->Poll();
    // A null result and a result without instances both count as not tracked. The share shows
    // whether the measured time was really spent following the target.
    tracked += result && !result->instances.empty();
    ++total;
    // After frame 119 the sequence starts over, so the page jumps from its last pose back to its
    // first.
    if (++next == frames.size()) next = 0;
  }
  state.counters["trackedShare"] = total ? double(tracked) / total : 0;
}
BENCHMARK(BM_FollowOneFoundTarget)->Unit(benchmark::kMillisecond);

// Runs both recognisers on the same frame in each iteration, with the same targets loaded. The
// argument is the number of targets and may not exceed the 100 that exist.
void BM_RecognitionAgainstThePlainWay(benchmark::State& state) {
  const OneOpenCvThread oneThread;
  const int count = static_cast<int>(state.range(0));
  std::vector<std::shared_ptr<const FeatureImageTarget>> loaded;
  tracking_bench::PlainRecogniser plain;
  for (int i = 0; i < count; ++i) {
    // The cast is unchecked: it relies on the library having made FeatureImageTarget objects.
    auto target = std::static_pointer_cast<const FeatureImageTarget>(Targets100()[i]);
    loaded.push_back(target);
    cv::Mat grey;
    cv::cvtColor(Pictures100()[i].second, grey, cv::COLOR_RGB2GRAY);
    plain.Add(Pictures100()[i].first, grey);
  }
  const FeatureIndex index(loaded);
  const Recogniser recogniser{ImageTrackerSettings{}};
  const auto& frames = RecognitionFrames();
  double ours = 0, reference = 0;
  int ourHits = 0, plainHits = 0, runs = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    const auto& [name, grey] = frames[next];
    // The benchmark's own time covers both recognisers, so each is clocked here separately; b ends
    // the first span and starts the second.
    const auto a = Clock::now();
    const auto detections = recogniser.Recognise(index, grey, cv::Mat(), {});
    const auto b = Clock::now();
    const std::string plainName = plain.Recognise(grey);
    const auto c = Clock::now();
    ours += std::chrono::duration<double, std::milli>(b - a).count();
    reference += std::chrono::duration<double, std::milli>(c - b).count();
    // Frames of targets that are not loaded count only when nothing is claimed.
    const bool loadedTarget = (next / 5) < static_cast<std::size_t>(count);
    // Only the first detection is compared, so further ones don't matter. With one target loaded,
    // frames 0 to 4 need its name and the other 95 need an empty list.
    const bool ourRight = loadedTarget
                              ? !detections.empty() && detections.front().target->name() == name
                              : detections.empty();
    ourHits += ourRight;
    // An empty name is the plain recogniser's way of claiming nothing, judged by the same rule as
    // above.
    plainHits += loadedTarget ? plainName == name : plainName.empty();
    ++runs;
    if (++next == frames.size()) next = 0;
  }
  state.counters["ourMs"] = ours / runs;
  state.counters["plainMs"] = reference / runs;
  // A ratio of total times, so slow frames weigh more than in a mean of ratios per frame; above 1
  // the plain way is slower.
  state.counters["speedup"] = reference / ours;
  state.counters["ourRate"] = double(ourHits) / runs;
  state.counters["plainRate"] = double(plainHits) / runs;
}
// 200 iterations pass over the 100 frames exactly twice, so each frame weighs the same in both
// rates.
BENCHMARK(BM_RecognitionAgainstThePlainWay)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// Prepares all inputs in memory before timing, so neither way includes disk reads or encoding. One
// iteration loads the whole set.
void BM_LoadTargets(benchmark::State& state) {
  const OneOpenCvThread oneThread;
  const bool compiled = state.range(0) == 1;
  OpenCvTrackingLibrary library;
  std::vector<std::shared_ptr<TrackingBuffer>> files;
  for (const auto& [name, picture] : Pictures100()) {
    if (compiled) {
      // One file is added per pass, so files.size() is the index of the current picture and picks
      // the matching target.
      const TargetDescription description{
          .name = name,
          .scale = 0.2f,
          .features = std::static_pointer_cast<const FeatureImageTarget>(Targets100()[files.size()])
                          ->features()};
      files.push_back(TrackingBuffer::CopyOf(description.Write()));
    } else {
      cv::Mat bgr;
      // imencode expects BGR channel order, while the pictures are RGB.
      cv::cvtColor(picture, bgr, cv::COLOR_RGB2BGR);
      std::vector<std::uint8_t> jpeg;
      cv::imencode(".jpg", bgr, jpeg, {cv::IMWRITE_JPEG_QUALITY, 90});
      files.push_back(TrackingBuffer::CopyOf(jpeg));
    }
  }
  for (auto _ : state) {
    int made = 0;
    for (const auto& file : files) {
      if (compiled) {
        made += library.CreateImageTargetFromData(*file).IsOk();
      } else {
        // Decoding the JPEG is part of the timed cost here. If it fails, the && stops before
        // Value() is read and the target isn't counted.
        auto image = library.DecodeImage(*file);
        made +=
            image &&
            library.CreateImageTarget({.image = image.Value(), .name = "t", .scale = 0.2f}).IsOk();
      }
    }
    // Any failed load marks the run as an error, since a partial set would look faster than it is.
    if (made != static_cast<int>(files.size())) state.SkipWithError("a target failed to load");
  }
  state.SetLabel(compiled ? "100 compiled descriptions" : "100 pictures (JPEG)");
}
BENCHMARK(BM_LoadTargets)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
