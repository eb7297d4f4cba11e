// Accuracy of the object tracker on generated sequences: the sample's printed box, a tin and a
// book, each carried into the view, turned through a full circle while it tilts, brought close
// and taken far, shaken under a hand, and carried out again, with sensor noise, motion blur and
// changing light; and a thousand frames of other objects and pictures that are not targets.
// Every figure is a counter of one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "backends/tracking/opencv_tracking_library.h"
#include "support/tracking_objects.h"
#include "tracking_bench_pictures.h"

namespace {

using namespace platform;

// Length of one object's stretch of the sequence. ObjectPath sets its last key at 359, so path and
// constant must change together.
constexpr int kFramesPerObject = 360;

// At `distance`: frames 0-29 entering from the left, 30-209 turning once round its upright axis
// while tilting back and forth, 210-269 coming close and going far, 270-329 shaken, 330-359
// leaving to the right.
std::vector<PageKey> ObjectPath(double start, double distance) {
  // Positions are given in multiples of the distance and angles in degrees, so one path suits an
  // object of any size: at distance 2, the entry key at x -1.1 lies at -2.2.
  std::vector<PageKey> keys;
  const auto key = [&](double f, double x, double y, double z, double tilt, double turn,
                       double roll) {
    keys.push_back({start + f, {x * distance, y * distance, z * distance}, {tilt, turn, roll}});
  };
  key(0, -1.1, 0.0, 1.0, 15, -30, 0);
  key(30, 0.0, 0.0, 1.0, 15, 0, 0);
  // Twelve keys, 15 frames and 30 degrees apart: i = 1 is frame 45 at 30 degrees, i = 12 is frame
  // 210 at 360. The tilt swaps between -20 and 25 at each key, and the roll is -5 at every third.
  for (int i = 1; i <= 12; ++i)
    key(30 + 15 * i, 0.05 * std::sin(i), 0.03 * std::cos(i), 1.0, i % 2 ? -20 : 25, 30 * i,
        i % 3 ? 5 : -5);
  // The turn counts on past 360 instead of starting again at 0, so that neighbouring keys never
  // differ by more than 30 degrees.
  key(240, 0.0, 0.0, 0.7, 20, 370, 0);
  key(269, 0.0, 0.05, 1.6, -10, 350, 0);
  key(280, 0.05, 0.0, 1.0, 10, 360, 5);
  key(290, -0.05, 0.02, 1.05, 25, 345, -5);
  key(300, 0.05, -0.02, 0.95, 5, 370, 5);
  key(329, 0.0, 0.0, 1.0, 15, 360, 0);
  key(359, 1.1, 0.0, 1.0, 15, 390, 0);
  return keys;
}

// Holds raw counts and samples, not rates, so that several calls of Measure can add to one set and
// the division comes once at the end.
struct Figures {
  int recognitionFrames = 0, recognised = 0;
  std::vector<double> rotationErrors, translationErrors;
  int trackedFrames = 0, losses = 0;
};

// Reads one object's column of the run over its own stretch of frames and adds to the figures,
// without clearing them first.
void Measure(const ObjectRun& run, std::size_t page, int start, Figures& figures) {
  int present = 0;
  for (int f = start; f < start + kFramesPerObject; ++f) {
    const ObjectObservation& o = run.frames[f][page];
    if (o.truth.present) ++present;
    // The first ten frames in which the object is present are not held against the tracker. If it
    // first appears at frame 4, frame 14 is the earliest to count, provided it covers a tenth of
    // the view by then.
    if (o.truth.viewCoverage >= 0.10 && present > 10) {
      ++figures.recognitionFrames;
      if (o.tracked) ++figures.recognised;
    }
    // Pose errors are sampled only with practically the whole object in view, so cut-off views at
    // entry and exit do not colour them.
    if (o.tracked && o.truth.inView >= 0.99) {
      figures.rotationErrors.push_back(RotationError(o));
      figures.translationErrors.push_back(TranslationError(o));
    }
    if (o.tracked) ++figures.trackedFrames;
    // Losing an object that is more than half out of the view is expected and not counted.
    if (o.lostNow && o.truth.inView >= 0.5) ++figures.losses;
  }
}

// Takes a copy because it sorts. The position is rounded down: of ten values the 0.95 percentile
// is at 8.55, so the ninth smallest. The empty case must return first, as size() - 1 would wrap
// round.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * (values.size() - 1))];
}

void BM_ObjectTrackingAccuracy(benchmark::State& state) {
  ObjectTrackerSettings settings;
  settings.threaded = false;
  OpenCvTrackingLibrary library({}, {}, settings);
  // The order here is the index used throughout: targets, scene pages, the columns of the run and
  // the separate figures all follow it.
  const std::vector<ObjectFiles> objects{SampleGiftBox(), GeneratedTin(2), GeneratedBook(3)};
  std::vector<std::shared_ptr<ObjectTarget>> targets;
  for (const ObjectFiles& files : objects) {
    auto target = library.CreateObjectTarget(ParametersOf(files));
    if (!target) {
      state.SkipWithError(target.Error().c_str());
      return;
    }
    targets.push_back(target.Value());
  }
  Figures figures;
  int falseFounds = 0;
  std::vector<Figures> each(objects.size());
  for (auto _ : state) {
    auto tracker = library.CreateObjectTracker().Value();
    for (const auto& target : targets) tracker->LoadTarget(target, nullptr);
    tracker->Start();
    // 3 × 360 = 1080 frames, one stretch after another; the paths below start at 0, 360 and 720.
    SyntheticScene scene{.frameCount = kFramesPerObject * static_cast<int>(objects.size()),
                         .motionBlur = 0.5};
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const auto model = ModelOf(objects[i]);
      scene.pages.push_back(
          {.name = objects[i].name,
           .width = 1.0,
           .model = model,
           .path = ObjectPath(static_cast<double>(i * kFramesPerObject), 1.7 * model->Extent()),
           .occlusion = 0.12});
    }
    SyntheticRenderer renderer(scene);
    const ObjectRun run = RunObjectSequence(renderer, *tracker);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      // Counted twice on purpose: into the pooled figures and into the object's own.
      Measure(run, i, static_cast<int>(i * kFramesPerObject), figures);
      Measure(run, i, static_cast<int>(i * kFramesPerObject), each[i]);
    }

    // A thousand frames of other objects and pictures, with the three targets loaded.
    auto quiet = library.CreateObjectTracker().Value();
    for (const auto& target : targets) quiet->LoadTarget(target, nullptr);
    // Lets all three targets be reported at once, so that one false found does not keep another
    // from showing.
    quiet->SetSimultaneousNum(3);
    quiet->Start();
    SyntheticScene empty{.frameCount = 1000, .seed = 7, .motionBlur = 0.5};
    const std::vector<ObjectFiles> others{GeneratedBox(11), GeneratedTin(12), GeneratedBook(13)};
    for (std::size_t i = 0; i < others.size(); ++i) {
      // Starts are 330 frames apart while a path lasts 360, so one object is still leaving as the
      // next enters. The third path would end at frame 1019, and the run stops before that.
      const auto model = ModelOf(others[i]);
      empty.pages.push_back({.name = others[i].name,
                             .width = 1.0,
                             .model = model,
                             .path = ObjectPath(i * 330.0, 1.7 * model->Extent())});
    }
    const auto pictures = tracking_bench::DistractorPictures();
    // Up to three flat pictures share the view with the objects, at frames 20-300, 350-630 and
    // 680-960.
    for (std::size_t i = 0; i < 3 && i < pictures.size(); ++i)
      empty.pages.push_back({.name = pictures[i].first,
                             .picture = pictures[i].second,
                             .width = 0.2,
                             .path = {{i * 330.0 + 20, {0.1, 0.05, 0.35}, {0, 10, 0}},
                                      {i * 330.0 + 300, {-0.1, -0.05, 0.3}, {10, -20, 5}}}});
    falseFounds += RunObjectSequence(SyntheticRenderer(empty), *quiet).falseFounds;
  }
  // Writes one set of counters under a prefix: none for the pooled figures, the object's name and
  // a dot for its own. A rate with nothing to divide by is given as -1. Two losses in 800 tracked
  // frames read as 2.5 per thousand.
  const auto put = [&](const std::string& prefix, const Figures& f) {
    state.counters[prefix + "recognitionRate"] =
        f.recognitionFrames ? double(f.recognised) / f.recognitionFrames : -1;
    state.counters[prefix + "rotationErrorMedianDeg"] = Percentile(f.rotationErrors, 0.5);
    state.counters[prefix + "translationErrorMedianPct"] =
        100 * Percentile(f.translationErrors, 0.5);
    state.counters[prefix + "lossesPer1000Tracked"] =
        f.trackedFrames ? 1000.0 * f.losses / f.trackedFrames : -1;
  };
  put("", figures);
  for (std::size_t i = 0; i < objects.size(); ++i) put(objects[i].name + ".", each[i]);
  state.counters["recognitionFrames"] = figures.recognitionFrames;
  state.counters["rotationErrorP95Deg"] = Percentile(figures.rotationErrors, 0.95);
  state.counters["trackedFrames"] = figures.trackedFrames;
  // The plain count is already per thousand, since the quiet scene has 1000 frames and the
  // benchmark runs one iteration. Changing either calls for a division here.
  state.counters["falseFoundsPer1000"] = falseFounds;
}
BENCHMARK(BM_ObjectTrackingAccuracy)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
