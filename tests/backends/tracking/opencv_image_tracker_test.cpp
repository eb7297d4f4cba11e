#include "backends/tracking/opencv_image_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <thread>

#include "backends/tracking/opencv_tracking_library.h"
#include "backends/tracking/pose_from_corners.h"
#include "backends/tracking/recogniser.h"
#include "support/thread_count.h"
#include "support/tracking_sequences.h"

namespace platform {
namespace {

// With threading off, the tests can tie an event to an exact frame; only the last test uses the
// default settings.
ImageTrackerSettings Inline() {
  ImageTrackerSettings settings;
  settings.threaded = false;
  return settings;
}

SyntheticPage Page(std::string name, cv::Mat picture, std::vector<PageKey> path,
                   double occlusion = 0) {
  return {.name = std::move(name),
          .picture = std::move(picture),
          .width = 0.2,
          .path = std::move(path),
          .occlusion = occlusion};
}

// Looks among the sample pictures first and otherwise reads a seed after the first three letters:
// "gen3" gives seed 3. A name that is neither, such as a misspelt sample, makes std::stoi or
// substr throw.
cv::Mat Picture(const std::string& name) {
  for (auto& [n, p] : SampleTargetPictures())
    if (n == name) return p;
  return GeneratedPicture(static_cast<unsigned>(std::stoi(name.substr(3))));
}

// A page drifting and turning slowly in the middle of the view, for `frames` frames from `start`.
std::vector<PageKey> Sway(double start, double frames, double x = 0) {
  // The last key lies on the last visible frame, hence the -1: start 20 with 18 frames runs from
  // 20 to 37. With one frame both keys fall on the same frame.
  return {{start, {x - 0.03, 0.01, 0.42}, {8, -18, 2}},
          {start + frames - 1, {x + 0.03, -0.01, 0.38}, {-8, 18, -3}}};
}

// The part [from, to] of a sway over [0, total): a page that is out of view in between keeps
// moving.
std::vector<PageKey> SwayPart(double from, double to, double total) {
  const auto keys = Sway(0, total);
  const auto at = [&](double f) {
    // total must be more than 1, or this divides by zero. For frame 11 of 21, t is 11 / 20 = 0.55
    // and x is -0.03 + 0.06 * 0.55 = 0.003, just where the unbroken sway would be.
    const double t = f / (total - 1);
    PageKey k{.frame = f};
    for (int i = 0; i < 3; ++i) {
      k.position[i] = keys[0].position[i] + (keys[1].position[i] - keys[0].position[i]) * t;
      k.rotation[i] = keys[0].rotation[i] + (keys[1].rotation[i] - keys[0].rotation[i]) * t;
    }
    return k;
  };
  return {at(from), at(to)};
}

// The first frame whose events name the target, or -1.
int FirstIn(const std::vector<std::vector<std::string>>& events, const std::string& name) {
  for (std::size_t f = 0; f < events.size(); ++f)
    if (std::count(events[f].begin(), events[f].end(), name)) return static_cast<int>(f);
  return -1;
}

int FirstFound(const SequenceRun& run, const std::string& name) { return FirstIn(run.found, name); }

int Count(const std::vector<std::vector<std::string>>& events, const std::string& name) {
  int n = 0;
  for (const auto& frame : events)
    n += static_cast<int>(std::count(frame.begin(), frame.end(), name));
  return n;
}

// Takes a copy because it sorts. An even count gives the upper middle value, 3 for {1, 2, 3, 4}.
// No values give a huge error, so a test that measured nothing fails its limit.
double Median(std::vector<double> values) {
  if (values.empty()) return 1e9;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Twelve targets: the sample's five pictures and seven generated ones.
class OpenCvImageTrackerTest : public ::testing::Test {
 protected:
  // Making the targets once for the suite saves repeating it for each test. The tests share them,
  // so none may change them.
  static void SetUpTestSuite() {
    // The suite runs its tests as parallel processes; OpenCV's worker threads in each would only
    // contend with the others for the cores.
    cv::setNumThreads(1);
    library_ = new OpenCvTrackingLibrary(Inline());
    auto pictures = SampleTargetPictures();
    for (unsigned seed = 1; seed <= 7; ++seed)
      pictures.emplace_back("gen" + std::to_string(seed), GeneratedPicture(seed));
    targets_ = new std::vector<std::shared_ptr<ImageTarget>>(MakeTargets(*library_, pictures));
  }
  static void TearDownTestSuite() {
    // Reverse order of creation: the targets go before the library that made them.
    delete targets_;
    delete library_;
  }

  // Returns a started tracker with the twelve targets loaded. The Poll() result is thrown away so
  // that a test begins with nothing left over from loading or starting.
  std::unique_ptr<ImageTracker> Tracker(int simultaneous = 1) {
    auto tracker = library_->CreateImageTracker();
    for (auto& target : *targets_) tracker->LoadTarget(target, nullptr);
    tracker->SetSimultaneousNum(simultaneous);
    EXPECT_TRUE(tracker->Start());
    (void)tracker->Poll();
    return tracker;
  }

  // Small frames keep the suite fast; the benchmarks run 640×480 and 1280×720.
  static SyntheticScene Scene(int frames, std::vector<SyntheticPage> pages, int width = 400,
                              int height = 300) {
    SyntheticScene scene{.width = width, .height = height};
    scene.frameCount = frames;
    scene.pages = std::move(pages);
    return scene;
  }

  static inline OpenCvTrackingLibrary* library_ = nullptr;
  static inline std::vector<std::shared_ptr<ImageTarget>>* targets_ = nullptr;
};

TEST_F(OpenCvImageTrackerTest, RecognisesAPageAndPlacesItsCorners) {
  ASSERT_EQ(targets_->size(), 12u);
  auto tracker = Tracker();
  SyntheticRenderer renderer(Scene(30, {Page("cover", Picture("cover"), Sway(0, 30))}));
  const SequenceRun run = RunSequence(renderer, *tracker);
  // A page that was never found gives -1 and would pass this line, so the next one is needed too.
  EXPECT_LE(FirstFound(run, "cover"), 2);
  EXPECT_GE(FirstFound(run, "cover"), 0);
  std::vector<double> errors;
  // If the page was never found, -1 becomes a huge index and the loop does not run. Median() then
  // gets an empty list and its 1e9 fails the check below.
  for (std::size_t f = FirstFound(run, "cover"); f < run.frames.size(); ++f) {
    EXPECT_TRUE(run.frames[f][0].tracked) << f;
    errors.push_back(CornerError(run.frames[f][0]));
  }
  EXPECT_LT(Median(errors), 2.0);
  EXPECT_EQ(run.falseFounds, 0);
  EXPECT_EQ(run.misplacedFrames, 0);
}

TEST_F(OpenCvImageTrackerTest, TellsTheRightPageAmongMany) {
  auto tracker = Tracker();
  SyntheticRenderer renderer(Scene(60, {Page("recipe", Picture("recipe"), Sway(0, 18)),
                                        Page("gen3", Picture("gen3"), Sway(20, 18)),
                                        Page("right", Picture("right"), Sway(40, 20))}));
  const SequenceRun run = RunSequence(renderer, *tracker);
  std::vector<std::string> found;
  for (const auto& frame : run.found) found.insert(found.end(), frame.begin(), frame.end());
  // Comparing the whole list checks the order, that each page is found just once and that no other
  // target is reported. The pages are in view on frames 0 to 17, 20 to 37 and 40 to 59.
  EXPECT_EQ(found, (std::vector<std::string>{"recipe", "gen3", "right"}));
  EXPECT_EQ(run.misplacedFrames, 0);
}

TEST_F(OpenCvImageTrackerTest, RecognisesAWeakPageOnABusySurface) {
  // Soft photographs on surfaces whose corners outshine their own: a repeated pattern at an
  // eighth of the view, grass and carpet at a sixteenth (160 px wide). The third photograph's
  // detail is a few small shapes on one spot, whose matches alone tilt the fitted page wildly.
  const struct {
    unsigned photo;
    Surface surface;
    double distance;
  } cases[] = {{1, Surface::Tablecloth, 0.37},
               {1, Surface::Grass, 0.52},
               {3, Surface::Grass, 0.52},
               {3, Surface::Carpet, 0.52}};
  for (const auto& c : cases) {
    const std::string label = "photo " + std::to_string(c.photo) + " on " + SurfaceName(c.surface);
    auto weak = MakeTargets(*library_, {{"photo", WeakPicture(c.photo)}});
    ASSERT_EQ(weak.size(), 1u);
    auto tracker = Tracker();
    tracker->LoadTarget(weak[0], nullptr);
    SyntheticScene scene = Scene(8,
                                 {Page("photo", WeakPicture(c.photo),
                                       {{0, {-0.01, 0.0, c.distance}, {-10, 8, 0}},
                                        {7, {0.01, 0.0, c.distance}, {8, -10, 4}}})},
                                 640, 480);
    scene.background = SurfacePicture(c.surface, 1);
    const SequenceRun run = RunSequence(SyntheticRenderer(scene), *tracker);
    const int found = FirstFound(run, "photo");
    EXPECT_GE(found, 0) << label;
    EXPECT_LE(found, 5) << label;
    if (found >= 0) {
      EXPECT_LT(CornerError(run.frames.back()[0]), 3.0) << label;
    }
    EXPECT_EQ(run.falseFounds, 0) << label;
  }
}

TEST_F(OpenCvImageTrackerTest, NeverFindsPicturesThatAreNotTargets) {
  auto tracker = Tracker(3);
  std::vector<SyntheticPage> pages;
  // Pages start 12 frames apart and stay for 14, so neighbours share two frames: 0 to 13, then 12
  // to 25. The limit of three keeps the one-target limit from hiding a false find.
  int i = 0;
  for (auto& [name, picture] : SampleDistractorPictures())
    pages.push_back(Page(name, picture, Sway(i++ * 12, 14)));
  pages.push_back(Page("other", GeneratedPicture(101), Sway(36, 14)));
  SyntheticRenderer renderer(Scene(50, std::move(pages)));
  const SequenceRun run = RunSequence(renderer, *tracker);
  int founds = 0;
  for (const auto& frame : run.found) founds += static_cast<int>(frame.size());
  EXPECT_EQ(founds, 0);
}

TEST_F(OpenCvImageTrackerTest, RecognisesNoTargetOnFramesOfOtherPictures) {
  // Single frames, each of which once gave a target: a generated page whose few matches to gen2
  // fitted a similarity that the alignment then settled on a small patch of lettering apart
  // from them.
  const struct {
    unsigned picture, seed;
    int frame;
    PageKey pose;
  } cases[] = {{1003, 7, 861, {0, {-0.01, 0.0, 0.28}, {6, 8, -2}}}};
  std::vector<std::shared_ptr<const FeatureImageTarget>> loaded;
  for (const auto& target : *targets_)
    loaded.push_back(std::static_pointer_cast<const FeatureImageTarget>(target));
  const FeatureIndex index(loaded);
  const Recogniser recogniser(Inline());
  for (const auto& c : cases) {
    PageKey still = c.pose;
    still.frame = c.frame;
    SyntheticScene scene{.width = 640,
                         .height = 480,
                         .frameCount = c.frame + 1,
                         .seed = c.seed,
                         .motionBlur = 0.5,
                         .pages = {Page("other", GeneratedPicture(c.picture), {c.pose, still})}};
    cv::Mat grey;
    cv::cvtColor(SyntheticRenderer(scene).Render(c.frame).rgb, grey, cv::COLOR_RGB2GRAY);
    for (const Detection& d : recogniser.Recognise(index, grey, cv::Mat(), {}))
      ADD_FAILURE() << "picture " << c.picture << ", frame " << c.frame << ": found "
                    << d.target->name();
  }
}

TEST_F(OpenCvImageTrackerTest, FoundAndLostNeedMoreThanOneFrame) {
  // A page is found on the second frame it is followed (recognised on its first frame, followed
  // on the next) and lost on the third frame in a row without it; -1 is never.
  struct Case {
    const char* what;
    std::vector<std::vector<PageKey>> appearances;  // the page's stretches in view
    int frames, founds, losts, firstFound, firstLost;
  };
  const Case cases[] = {
      {"a page seen on a single frame is never found", {Sway(5, 1)}, 10, 0, 0, -1, -1},
      {"a page seen on two frames is found on the second", {SwayPart(5, 6, 12)}, 12, 1, 1, 6, 9},
      {"a page gone for one frame is not lost",
       {SwayPart(0, 9, 21), SwayPart(11, 20, 21)},
       21,
       1,
       0,
       1,
       -1},
      {"a page gone for two frames is not lost",
       {SwayPart(0, 9, 22), SwayPart(12, 21, 22)},
       22,
       1,
       0,
       1,
       -1},
      {"a page gone for three frames is lost once, on the third",
       {SwayPart(0, 9, 23), SwayPart(13, 22, 23)},
       23,
       2,
       1,
       1,
       12},
      {"a page gone for five frames is lost once and found again",
       {SwayPart(0, 9, 25), SwayPart(15, 24, 25)},
       25,
       2,
       1,
       1,
       12},
      {"a page that jumps is followed where it went", {Sway(0, 10), Sway(11, 10)}, 21, 1, 0, 1, -1},
  };
  for (const Case& c : cases) {
    auto tracker = Tracker();
    std::vector<SyntheticPage> pages;
    for (const auto& path : c.appearances) pages.push_back(Page("left", Picture("left"), path));
    SyntheticRenderer renderer(Scene(c.frames, std::move(pages)));
    const SequenceRun run = RunSequence(renderer, *tracker);
    EXPECT_EQ(Count(run.found, "left"), c.founds) << c.what;
    EXPECT_EQ(Count(run.lost, "left"), c.losts) << c.what;
    EXPECT_EQ(FirstFound(run, "left"), c.firstFound) << c.what;
    EXPECT_EQ(FirstIn(run.lost, "left"), c.firstLost) << c.what;
  }
}

TEST_F(OpenCvImageTrackerTest, TracksNoMoreTargetsAtOnceThanAllowedAndFindsMoreWhileTracking) {
  // Three smaller pages side by side; the middle one arrives first.
  const auto at = [](double x, double start) {
    return std::vector<PageKey>{{start, {x, 0, 0.75}, {0, 0, 0}}, {30, {x, 0.01, 0.72}, {5, 8, 0}}};
  };
  for (int limit : {1, 2, 3}) {
    auto tracker = Tracker(limit);
    SyntheticRenderer renderer(Scene(
        30,
        {Page("middle", Picture("middle"), at(0, 0)), Page("gen1", Picture("gen1"), at(-0.23, 4)),
         Page("gen2", Picture("gen2"), at(0.23, 8))},
        640, 480));
    const SequenceRun run = RunSequence(renderer, *tracker);
    std::size_t most = 0;
    for (const auto& frame : run.frames)
      most = std::max<std::size_t>(
          most, std::count_if(frame.begin(), frame.end(), [](auto& p) { return p.tracked; }));
    EXPECT_EQ(most, static_cast<std::size_t>(limit)) << limit;
    EXPECT_TRUE(run.frames.back()[0].tracked) << "the first page keeps its place, limit " << limit;
    if (limit >= 2) {
      const int shown = 4;  // gen1's first frame, while the middle page is tracked
      EXPECT_GE(FirstFound(run, "gen1"), shown) << limit;
      EXPECT_LE(FirstFound(run, "gen1"), shown + 3) << "found within three frames, limit " << limit;
    }
  }
}

TEST_F(OpenCvImageTrackerTest, FollowsFastMotionAndPartialOcclusion) {
  auto tracker = Tracker();
  // Across the view in a second and back, turning, with a hand over a fifth of the picture.
  const std::vector<PageKey> path{{0, {-0.05, 0, 0.45}, {0, 0, 0}},
                                  {12, {0.1, 0.04, 0.42}, {15, 25, 10}},
                                  {24, {-0.1, -0.03, 0.4}, {-10, -20, -5}},
                                  {36, {0.05, 0.0, 0.45}, {5, 10, 0}}};
  SyntheticRenderer renderer(Scene(37, {Page("gen5", Picture("gen5"), path, 0.2)}));
  const SequenceRun run = RunSequence(renderer, *tracker);
  const int found = FirstFound(run, "gen5");
  // found becomes an unsigned index below, so -1 must not get that far.
  ASSERT_GE(found, 0);
  EXPECT_LE(found, 2);
  EXPECT_EQ(Count(run.lost, "gen5"), 0);
  std::vector<double> errors;
  for (std::size_t f = found; f < run.frames.size(); ++f)
    errors.push_back(CornerError(run.frames[f][0]));
  EXPECT_LT(Median(errors), 3.0);
}

TEST_F(OpenCvImageTrackerTest, ThreadedTrackerReportsFromItsOwnThreads) {
  const int threadsBefore = ThreadCount();
  OpenCvTrackingLibrary threaded;
  auto tracker = threaded.CreateImageTracker();
  EXPECT_EQ(ThreadCount(), threadsBefore + 2) << "one thread follows, one recognises";
  auto target = MakeTargets(threaded, {{"cover", Picture("cover")}});
  ASSERT_EQ(target.size(), 1u);
  std::optional<std::thread::id> loadedOn;
  tracker->LoadTarget(target[0], [&](std::shared_ptr<platform::Target>, bool ok) {
    if (ok) loadedOn = std::this_thread::get_id();
  });
  ASSERT_TRUE(tracker->Start());
  SyntheticRenderer renderer(Scene(400, {Page("cover", Picture("cover"), Sway(0, 400))}));
  bool found = false;
  std::vector<std::vector<cv::Point2f>> truth;  // [frame] the page's true corners
  for (int f = 0; f < 400 && !found; ++f) {
    const RenderedFrame rendered = renderer.Render(f);
    truth.push_back(rendered.truth[0].corners);
    auto frame = std::make_shared<CameraFrame>();
    frame->index = f;
    frame->timestamp = f / 30.0;
    frame->width = rendered.rgb.cols;
    frame->height = rendered.rgb.rows;
    frame->intrinsics = renderer.intrinsics();
    frame->rgb.assign(rendered.rgb.data, rendered.rgb.data + rendered.rgb.total() * 3);
    tracker->SubmitFrame(frame);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto result = tracker->Poll();
    if (!result) continue;
    // The report keeps the frame it was computed on, and its pose fits that frame, which is not
    // the newest one submitted when the tracker runs behind.
    ASSERT_TRUE(result->frame);
    ASSERT_EQ(result->frame->index, result->frameIndex);
    if (const TargetInstance* page = result->Find(target[0]->runtimeId())) {
      found = true;
      // Field by field: the optimiser takes a nested designated initialiser for uninitialised.
      PageObservation seen;
      seen.truth.corners = truth[result->frameIndex];
      seen.corners =
          CornersFromPose(page->pose, 0.2, 0.2 * target[0]->aspectRatio(), renderer.intrinsics());
      EXPECT_LT(CornerError(seen), 3.0) << "frame " << result->frameIndex;
    }
  }
  ASSERT_TRUE(loadedOn) << "the load is reported by a poll";
  EXPECT_EQ(*loadedOn, std::this_thread::get_id()) << "callbacks run on the polling thread";
  ASSERT_TRUE(found);
  tracker->Stop();
  // A report on a frame finished before the stop may come first; the loss follows.
  std::size_t lost = 0;
  for (int i = 0; i < 400 && lost == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (auto report = tracker->Poll()) lost += report->lost.size();
  }
  EXPECT_EQ(lost, 1u);
  tracker.reset();
  EXPECT_EQ(ThreadCount(), threadsBefore) << "the tracker's threads end with it";
}

}  // namespace
}  // namespace platform
