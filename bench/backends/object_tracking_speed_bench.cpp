// Speed of the object tracker at 640×480: following one object from frame to frame, and
// recognising one of ten loaded objects in a frame (the features of the frame, their lookup among
// every object's and the pose of the best candidates).
#include <benchmark/benchmark.h>

#include <chrono>
#include <opencv2/imgproc.hpp>

#include "backends/tracking/feature_object_target.h"
#include "backends/tracking/object_recogniser.h"
#include "backends/tracking/object_tracking_core.h"
#include "backends/tracking/opencv_tracking_library.h"
#include "one_opencv_thread.h"
#include "support/tracking_objects.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

// Gives null when the object cannot be loaded. The cast is unchecked and relies on the library
// building its object targets as FeatureObjectTarget.
std::shared_ptr<FeatureObjectTarget> TargetOf(const ObjectFiles& files) {
  auto target = OpenCvTrackingLibrary().CreateObjectTarget(ParametersOf(files));
  return target ? std::static_pointer_cast<FeatureObjectTarget>(target.Value()) : nullptr;
}

// The sample box turning slowly in front of the camera, frame by frame, with its true poses.
struct Sequence {
  // Pictures and poses run in step: entry f of one belongs to entry f of the other.
  std::vector<cv::Mat> grey;
  std::vector<Pose> truth;
  CameraIntrinsics camera;
};

// The turn runs from -30 to 30 degrees whatever the length, so fewer frames mean larger steps:
// about 1 degree a frame for 60 frames, about 3 for 20.
Sequence TurningBox(const ObjectFiles& box, int frames) {
  SyntheticScene scene{.frameCount = frames, .motionBlur = 0.5};
  scene.pages.push_back({.name = box.name,
                         .width = 1,
                         .model = ModelOf(box),
                         .path = {{0, {0, 0, 0.28}, {15, -30, 0}},
                                  {static_cast<double>(frames - 1), {0.02, 0, 0.3}, {10, 30, 5}}}});
  const SyntheticRenderer renderer(scene);
  Sequence out{.camera = renderer.intrinsics()};
  for (int f = 0; f < frames; ++f) {
    const RenderedFrame rendered = renderer.Render(f);
    // Must be a new matrix for each frame. Copies of a cv::Mat share their pixels, so with one
    // declared outside the loop the conversion would overwrite the frames already stored.
    cv::Mat grey;
    cv::cvtColor(rendered.rgb, grey, cv::COLOR_RGB2GRAY);
    out.grey.push_back(grey);
    // The box is the only page of the scene, so its truth is the first.
    out.truth.push_back(rendered.truth.front().pose);
  }
  return out;
}

// The size is written out and must agree with the pictures the scene renders. Time runs at 30
// frames a second: frame 15 is at 0.5 s.
CameraFrame FrameAt(const Sequence& s, int f) {
  return {.index = f, .timestamp = f / 30.0, .width = 640, .height = 480, .intrinsics = s.camera};
}

void BM_ObjectFollow(benchmark::State& state) {
  const ObjectFiles box = SampleGiftBox();
  const auto target = TargetOf(box);
  if (!target) {
    state.SkipWithError("the sample box cannot be loaded");
    return;
  }
  // Rendered in full before any timing starts.
  const Sequence sequence = TurningBox(box, 60);
  // Following alone: no recognition comes to confirm the object, which must not lose it here.
  ObjectTrackerSettings settings;
  // About 1.07 billion frames, out of reach for a sequence of 60.
  settings.unconfirmedFramesToLose = 1 << 30;
  const tracking_bench::OneOpenCvThread oneThread;
  double seconds = 0;
  int frames = 0, followed = 0;
  for (auto _ : state) {
    // A new core each iteration, so every pass starts from the same state instead of carrying on
    // from the end of the last.
    ObjectTrackingCore core(settings);
    // The true pose of frame 0 takes the place of a recognition result. Tracking then starts on
    // that same frame.
    core.Adopt({.grey = sequence.grey[0],
                .detections = {{.target = target, .pose = CvPose::From(sequence.truth[0])}}});
    for (int f = 0; f < static_cast<int>(sequence.grey.size()); ++f) {
      const CameraFrame frame = FrameAt(sequence, f);
      // The clock encloses the Track call alone. The benchmark's own time also takes in building
      // the core and adopting the object, so msPerFrame is the figure for following.
      const auto start = Clock::now();
      const TrackerResult result = core.Track(frame, sequence.grey[f]);
      seconds += std::chrono::duration<double>(Clock::now() - start).count();
      ++frames;
      // Guards the meaning of the speed: a core that had lost the box could be fast for having
      // nothing to do, and the share would fall below 1.
      if (!result.instances.empty()) ++followed;
    }
  }
  state.counters["msPerFrame"] = 1000 * seconds / frames;
  state.counters["followedShare"] = static_cast<double>(followed) / frames;
}
BENCHMARK(BM_ObjectFollow)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ObjectRecognition10(benchmark::State& state) {
  std::vector<ObjectFiles> objects{SampleGiftBox()};
  // Seeds 21 to 29 add nine objects to the sample box, three of each kind: 21 is a tin, 22 a book,
  // 23 a box.
  for (unsigned seed = 21; objects.size() < 10; ++seed)
    objects.push_back(seed % 3 == 0   ? GeneratedTin(seed)
                      : seed % 3 == 1 ? GeneratedBook(seed)
                                      : GeneratedBox(seed));
  std::vector<std::shared_ptr<FeatureObjectTarget>> targets;
  for (const ObjectFiles& files : objects) targets.push_back(TargetOf(files));
  // Built once, outside the clock, so the figure covers looking features up in the index but not
  // making it.
  const ObjectIndex index(targets);
  // The sample box is the first object and the only one shown, so the right answer is always the
  // first target.
  const Sequence sequence = TurningBox(objects.front(), 20);
  const ObjectTrackerSettings settings;
  const ObjectRecogniser recogniser(settings);
  const tracking_bench::OneOpenCvThread oneThread;
  double seconds = 0;
  int frames = 0, recognised = 0;
  for (auto _ : state) {
    for (const cv::Mat& grey : sequence.grey) {
      const auto start = Clock::now();
      const auto found = recogniser.Recognise(index, grey, sequence.camera, {});
      seconds += std::chrono::duration<double>(Clock::now() - start).count();
      ++frames;
      // Only the leading detection is judged, and by pointer: it must be the very target that was
      // loaded first.
      if (!found.empty() && found.front().target == targets.front()) ++recognised;
    }
  }
  state.counters["msPerFrame"] = 1000 * seconds / frames;
  state.counters["recognisedShare"] = static_cast<double>(recognised) / frames;
  // The total of keypoints over the ten targets goes beside the time, as the size of the search it
  // was measured on.
  std::size_t descriptors = 0;
  for (const auto& t : targets) descriptors += t->features().KeypointCount();
  state.counters["descriptors"] = static_cast<double>(descriptors);
}
BENCHMARK(BM_ObjectRecognition10)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
