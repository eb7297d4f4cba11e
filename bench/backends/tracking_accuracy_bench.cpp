// Accuracy of the image tracker on generated sequences: twelve target pictures (the sample's five
// and seven generated), each carried into the view, swayed, held still, shaken and carried out
// again, with sensor noise, motion blur (half the frame time of exposure), changing light and a
// hand over every other page; and a thousand frames of pictures that are not targets. Every figure
// is a counter of one run.
//
// Arguments: frame width and height, the tracker inline (0) or on its threads with frames handed
// over at the camera's 30 a second (1), and the motion's speed (1: the demo's, 2: twice as fast).
// The corner error is the pose's against the frame it was computed on; the drawn error is the
// content's against the picture drawn behind it (the report's own frame, as the AR engine draws
// it), and the error over the newest picture is what drawing over the newest frame would show.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "backends/tracking/opencv_tracking_library.h"
#include "backends/tracking/tracking_figures.h"
#include "tracking_bench_pictures.h"

namespace {

using namespace platform;

constexpr int kFramesPerPage = 130;
constexpr double kCameraFps = 30;

// At speed 1: frames 0-29 entering from the left, 30-54 swaying close, 55-74 still, 75-99
// shaken, 100-129 leaving to the right; faster, the same in fewer frames.
std::vector<PageKey> PagePath(double start, double speed = 1) {
  const auto key = [&](double f, std::array<double, 3> p, std::array<double, 3> r) {
    return PageKey{start + f / speed, p, r};
  };
  return {key(0, {-0.40, 0.0, 0.34}, {0, -10, 0}),     key(30, {0.0, 0.0, 0.27}, {5, 10, 0}),
          key(42, {0.015, 0.01, 0.26}, {-8, -12, 3}),  key(55, {-0.01, 0.0, 0.28}, {6, 8, -2}),
          key(74, {-0.01, 0.0, 0.28}, {6, 8, -2}),     key(80, {0.02, 0.01, 0.27}, {-2, 16, 4}),
          key(85, {-0.02, -0.01, 0.29}, {10, -4, -4}), key(90, {0.02, 0.01, 0.27}, {0, 14, 3}),
          key(99, {0.0, 0.0, 0.28}, {0, 0, 0}),        key(129, {0.40, 0.0, 0.34}, {0, 10, 0})};
}

struct Figures {
  int recognitionFrames = 0, recognised = 0;
  std::vector<double> cornerErrors, drawnErrors, newestErrors;
  double shownLag = 0;
  int shownLagSamples = 0;
  double jitterSquares = 0;
  int jitterSamples = 0;
  int trackedFrames = 0, losses = 0;
  std::vector<int> framesToFind;
  int falseFounds = 0;
};

void Measure(const SequenceRun& run, std::size_t page, int start, int frames, Figures& figures) {
  int entered = -1, firstFound = -1, presentFrames = 0;
  const double speed = static_cast<double>(kFramesPerPage) / frames;
  for (int f = start; f < start + frames; ++f) {
    const PageObservation& o = run.frames[f][page];
    if (o.truth.present) ++presentFrames;
    if (entered < 0 && o.truth.inView >= 0.5) entered = f;
    if (firstFound < 0 && o.foundNow) firstFound = f;
    if (o.truth.viewCoverage >= 0.3 && presentFrames > 10) {
      ++figures.recognitionFrames;
      if (o.tracked) ++figures.recognised;
    }
    if (o.tracked && o.truth.inView >= 0.99) {
      const auto own = static_cast<std::size_t>(run.reportFrames[f]);
      figures.cornerErrors.push_back(
          CornerError({.truth = run.frames[own][page].truth, .corners = o.corners}));
      figures.drawnErrors.push_back(DrawnError(run, f, page));
      figures.newestErrors.push_back(CornerError(o));
      figures.shownLag += f - run.shownFrames[f];
      ++figures.shownLagSamples;
    }
    if (o.tracked) ++figures.trackedFrames;
    if (o.lostNow && o.truth.inView >= 0.5) ++figures.losses;
    const double local = (f - start) * speed;
    if (local > 60 && local <= 74 && o.tracked && run.frames[f - 1][page].tracked) {
      for (int c = 0; c < 4; ++c) {
        const cv::Point2f d = o.corners[c] - run.frames[f - 1][page].corners[c];
        figures.jitterSquares += d.dot(d);
        ++figures.jitterSamples;
      }
    }
  }
  if (entered >= 0 && firstFound >= 0)
    figures.framesToFind.push_back(std::max(0, firstFound - entered));
}

void BM_TrackingAccuracy(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const bool threaded = state.range(2) != 0;
  const double speed = static_cast<double>(state.range(3));
  const int framesPerPage = static_cast<int>(kFramesPerPage / speed);
  const double pace = threaded ? kCameraFps : 0;
  ImageTrackerSettings settings;
  settings.threaded = threaded;
  OpenCvTrackingLibrary library(settings);
  const auto pictures = tracking_bench::TargetPictures(12);
  const auto targets = MakeTargets(library, pictures);
  Figures figures;
  for (auto _ : state) {
    auto tracker = library.CreateImageTracker();
    for (const auto& target : targets) tracker->LoadTarget(target, nullptr);
    tracker->Start();
    SyntheticScene scene{.width = width,
                         .height = height,
                         .frameCount = framesPerPage * static_cast<int>(pictures.size()),
                         .motionBlur = 0.5};
    for (std::size_t i = 0; i < pictures.size(); ++i)
      scene.pages.push_back({.name = pictures[i].first,
                             .picture = pictures[i].second,
                             .width = 0.2,
                             .path = PagePath(static_cast<double>(i * framesPerPage), speed),
                             .occlusion = i % 2 ? 0.15 : 0.0});
    SyntheticRenderer renderer(scene);
    const SequenceRun run = RunSequence(renderer, *tracker, pace);
    for (std::size_t i = 0; i < pictures.size(); ++i)
      Measure(run, i, static_cast<int>(i * framesPerPage), framesPerPage, figures);

    // A thousand frames of pictures that are not targets, with the targets loaded.
    auto quiet = library.CreateImageTracker();
    for (const auto& target : targets) quiet->LoadTarget(target, nullptr);
    quiet->SetSimultaneousNum(4);
    quiet->Start();
    const auto others = tracking_bench::DistractorPictures();
    SyntheticScene empty{
        .width = width, .height = height, .frameCount = 1000, .seed = 7, .motionBlur = 0.5};
    for (std::size_t i = 0; i < others.size(); ++i)
      empty.pages.push_back(
          {.name = others[i].first,
           .picture = others[i].second,
           .width = 0.2,
           .path = PagePath(static_cast<double>(i * 160))});  // 6 pages over the 1000 frames
    const SequenceRun none = RunSequence(SyntheticRenderer(empty), *quiet, pace);
    for (const auto& frame : none.found) figures.falseFounds += static_cast<int>(frame.size());
  }
  state.counters["recognitionRate"] =
      figures.recognitionFrames ? double(figures.recognised) / figures.recognitionFrames : -1;
  state.counters["recognitionFrames"] = figures.recognitionFrames;
  state.counters["falseFoundsPer1000"] = figures.falseFounds;
  state.counters["cornerErrorMedianPx"] = Percentile(figures.cornerErrors, 0.5);
  state.counters["cornerErrorP95Px"] = Percentile(figures.cornerErrors, 0.95);
  state.counters["drawnErrorMedianPx"] = Percentile(figures.drawnErrors, 0.5);
  state.counters["drawnErrorP95Px"] = Percentile(figures.drawnErrors, 0.95);
  state.counters["overNewestMedianPx"] = Percentile(figures.newestErrors, 0.5);
  state.counters["overNewestP95Px"] = Percentile(figures.newestErrors, 0.95);
  state.counters["shownLagFrames"] =
      figures.shownLagSamples ? figures.shownLag / figures.shownLagSamples : -1;
  state.counters["staticJitterRmsPx"] =
      figures.jitterSamples ? std::sqrt(figures.jitterSquares / figures.jitterSamples) : -1;
  state.counters["lossesPer1000Tracked"] =
      figures.trackedFrames ? 1000.0 * figures.losses / figures.trackedFrames : -1;
  const auto& ff = figures.framesToFind;
  state.counters["framesToFindMean"] =
      ff.empty() ? -1 : std::accumulate(ff.begin(), ff.end(), 0.0) / ff.size();
  state.counters["framesToFindMax"] = ff.empty() ? -1 : *std::max_element(ff.begin(), ff.end());
  state.counters["pagesFound"] = static_cast<double>(ff.size());
}
BENCHMARK(BM_TrackingAccuracy)
    ->ArgNames({"w", "h", "threaded", "speed"})
    ->Args({640, 480, 0, 1})
    ->Args({640, 480, 1, 1})
    ->Args({640, 480, 1, 2})
    ->Args({1280, 720, 0, 1})
    ->Args({1280, 720, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
