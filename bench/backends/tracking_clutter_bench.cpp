// Recognition of pages lying on busy surfaces (grass, gravel, a carpet, a patterned tablecloth) at
// 640×480: three weakly textured photograph-like pages and three of the usual targets, each at an
// eighth and at a sixteenth of the view (226 and 160 px wide), swaying gently in full view. Each
// frame goes through recognition alone (no following), with 1 target loaded (the page's own) or
// 100; a page counts as recognised when its own target is reported within 10 px of its true
// corners. Then a thousand frames of the surfaces alone, with other pictures lying on them, run
// through the whole tracker with the 100 targets loaded: every target found there is a false
// found. Every figure is a counter of one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "backends/tracking/feature_image_target.h"
#include "backends/tracking/opencv_tracking_library.h"
#include "backends/tracking/recogniser.h"
#include "tracking_bench_pictures.h"

namespace {

using namespace platform;

constexpr int kFramesPerCase = 30;

tracking_bench::Pictures ClutterPages() {
  tracking_bench::Pictures pages;
  for (unsigned seed = 1; seed <= 3; ++seed)
    pages.emplace_back("weak" + std::to_string(seed), WeakPicture(seed));
  const auto usual = tracking_bench::TargetPictures(6);
  pages.push_back(usual[0]);  // cover
  pages.push_back(usual[1]);  // recipe
  pages.push_back(usual[5]);  // a generated page
  return pages;
}

// The page at `distance` (a 0.2 wide page is 226 px wide at 0.37 and 160 px at 0.52), tilting
// and drifting a little, always in full view.
std::vector<PageKey> GentlePath(double distance) {
  return {{0, {-0.01, 0.005, distance}, {-12, 10, 0}},
          {kFramesPerCase / 2.0, {0.01, -0.005, distance * 0.97}, {10, -14, 8}},
          {kFramesPerCase - 1.0, {0.0, 0.01, distance * 1.03}, {-5, 18, -6}}};
}

void BM_RecognitionOnClutter(benchmark::State& state) {
  const int targetCount = static_cast<int>(state.range(0));
  ImageTrackerSettings settings;
  settings.threaded = false;
  OpenCvTrackingLibrary library(settings);
  const auto pages = ClutterPages();
  // The pages' targets, then other targets up to the count.
  auto pictures = pages;
  for (const auto& extra : tracking_bench::TargetPictures(106))
    if (static_cast<int>(pictures.size()) < std::max(targetCount, 6) &&
        std::none_of(pictures.begin(), pictures.end(),
                     [&](const auto& p) { return p.first == extra.first; }))
      pictures.push_back(extra);
  const auto targets = MakeTargets(library, pictures);
  const Recogniser recogniser(settings);

  std::map<std::string, std::pair<int, int>> perCase;  // page/surface/size -> (recognised, frames)
  int frames = 0, recognised = 0, wrong = 0;
  for (auto _ : state) {
    for (std::size_t p = 0; p < pages.size(); ++p) {
      std::vector<std::shared_ptr<const FeatureImageTarget>> loaded;
      if (targetCount == 1)
        loaded.push_back(std::static_pointer_cast<const FeatureImageTarget>(targets[p]));
      else
        for (int t = 0; t < targetCount; ++t)
          loaded.push_back(std::static_pointer_cast<const FeatureImageTarget>(targets[t]));
      const FeatureIndex index(loaded);
      for (Surface surface : kSurfaces)
        for (double distance : {0.37, 0.52}) {
          SyntheticScene scene{.frameCount = kFramesPerCase,
                               .seed = static_cast<unsigned>(p * 10 + 1),
                               .motionBlur = 0.5,
                               .background = SurfacePicture(surface, static_cast<unsigned>(p))};
          scene.pages.push_back({.name = pages[p].first,
                                 .picture = pages[p].second,
                                 .width = 0.2,
                                 .path = GentlePath(distance)});
          const SyntheticRenderer renderer(scene);
          auto& tally = perCase[pages[p].first + "/" + SurfaceName(surface) +
                                (distance > 0.4 ? "/small" : "/large")];
          for (int f = 0; f < kFramesPerCase; ++f) {
            const RenderedFrame rendered = renderer.Render(f);
            if (rendered.truth[0].inView < 0.99) continue;
            cv::Mat grey;
            cv::cvtColor(rendered.rgb, grey, cv::COLOR_RGB2GRAY);
            bool hit = false;
            for (const Detection& d : recogniser.Recognise(index, grey, cv::Mat(), {})) {
              std::vector<cv::Point2f> corners;
              cv::perspectiveTransform(d.target->ReferenceCorners(), corners,
                                       cv::Mat(d.homography));
              const bool right = d.target->name() == pages[p].first &&
                                 CornerError({.truth = rendered.truth[0], .corners = corners}) < 10;
              hit = hit || right;
              if (!right) ++wrong;
            }
            ++frames;
            ++tally.second;
            if (hit) {
              ++recognised;
              ++tally.first;
            }
          }
        }
    }
  }
  double worst = 1;
  std::string worstCase;
  for (const auto& [name, tally] : perCase) {
    const double rate = tally.second ? double(tally.first) / tally.second : 0;
    if (rate < worst) {
      worst = rate;
      worstCase = name;
    }
  }
  state.counters["recognitionRate"] = frames ? double(recognised) / frames : -1;
  state.counters["worstPageSurfaceRate"] = worst;
  state.counters["frames"] = frames;
  state.counters["wrongDetections"] = wrong;
  state.SetLabel("worst: " + worstCase);
}
BENCHMARK(BM_RecognitionOnClutter)->Arg(1)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

// A thousand frames of busy surfaces with pictures on them that are not targets, through the
// whole tracker with 100 targets loaded.
void BM_FalseFoundsOnClutter(benchmark::State& state) {
  ImageTrackerSettings settings;
  settings.threaded = false;
  OpenCvTrackingLibrary library(settings);
  const auto targets = MakeTargets(library, tracking_bench::TargetPictures(100));
  const auto others = tracking_bench::DistractorPictures();
  int falseFounds = 0, frames = 0;
  for (auto _ : state) {
    for (Surface surface : kSurfaces) {
      auto tracker = library.CreateImageTracker();
      for (const auto& target : targets) tracker->LoadTarget(target, nullptr);
      tracker->SetSimultaneousNum(4);
      tracker->Start();
      SyntheticScene scene{.frameCount = 250,
                           .seed = 3,
                           .motionBlur = 0.5,
                           .background = SurfacePicture(surface, 99)};
      for (std::size_t i = 0; i < others.size(); ++i)
        scene.pages.push_back({.name = others[i].first,
                               .picture = others[i].second,
                               .width = 0.2,
                               .path = {{i * 40.0, {-0.06, 0, 0.45}, {10, -15, 0}},
                                        {i * 40.0 + 60, {0.06, 0.01, 0.40}, {-10, 15, 5}}}});
      const SequenceRun run = RunSequence(SyntheticRenderer(scene), *tracker);
      for (const auto& found : run.found) falseFounds += static_cast<int>(found.size());
      frames += scene.frameCount;
    }
  }
  state.counters["falseFounds"] = falseFounds;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_FalseFoundsOnClutter)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
