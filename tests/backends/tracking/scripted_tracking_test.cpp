/*
 * Checks the scripted tracking backend, which takes target poses from a JSON timeline instead of
 * looking at pictures. Library() parses the timeline, MakeTarget() makes a target whose name picks
 * its keys, and the tests then load it, start a tracker, submit frames and read the outcome from
 * Poll(). Frames carry just an index and a time, the two clocks a key can use. Load callbacks and
 * reports both wait for Poll(), so a test sees nothing until it polls, and frames count only
 * between Start() and Stop().
 */
#include <gtest/gtest.h>

#include "backends/tracking/scripted_timeline.h"
#include "backends/tracking/scripted_tracking_library.h"
#include "backends/tracking/target_description.h"

namespace platform {
namespace {

// No pixels are set, because the script needs only the index and the time.
std::shared_ptr<const CameraFrame> Frame(long long index, double time) {
  auto frame = std::make_shared<CameraFrame>();
  frame->index = index;
  frame->timestamp = time;
  return frame;
}

std::shared_ptr<const Image> Picture(int width = 8, int height = 6) {
  auto image = std::make_shared<Image>();
  image->width = width;
  image->height = height;
  // Four bytes per pixel, 8 * 6 * 4 = 192 by default. The cast comes first so that the product is
  // computed as size_t.
  image->rgba.assign(static_cast<std::size_t>(width) * height * 4, 200);
  return image;
}

ScriptedTrackingLibrary Library(std::string_view json) {
  auto timeline = ScriptedTimeline::FromJson(json);
  // An ASSERT cannot be used in a function that returns a value. A bad script is therefore
  // recorded as a failure and the test goes on with an empty timeline.
  EXPECT_TRUE(timeline) << timeline.Error();
  return ScriptedTrackingLibrary(timeline ? std::move(timeline).Value() : ScriptedTimeline{});
}

std::shared_ptr<ImageTarget> MakeTarget(const TrackingLibrary& library, std::string name) {
  auto target =
      library.CreateImageTarget({.image = Picture(), .name = std::move(name), .scale = 0.2f});
  EXPECT_TRUE(target) << target.Error();
  return target ? target.Value() : nullptr;
}

std::vector<std::string> Names(const std::vector<std::shared_ptr<Target>>& targets) {
  std::vector<std::string> names;
  for (const auto& t : targets) names.push_back(t->name());
  return names;
}

TEST(ScriptedTimeline, RefusesKeysWithoutOneClock) {
  // In turn: no clock at all, two clocks in one key, a pose given both as position and as matrix,
  // and a frame that is not a number.
  for (
      std::string_view json :
      {R"({"targets": {"a": [{"lost": true}]}})",
       R"({"targets": {"a": [{"frame": 1, "time": 2}]}})",
       R"({"targets": {"a": [{"frame": 1, "position": [0,0,1], "matrix": [1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]}]}})",
       R"({"targets": {"a": [{"frame": "one"}]}})"}) {
    auto timeline = ScriptedTimeline::FromJson(json);
    EXPECT_FALSE(timeline) << json;
    EXPECT_NE(timeline.Error().find("targets"), std::string::npos) << timeline.Error();
  }
}

TEST(ScriptedTimeline, StateFollowsTheKeysThatApply) {
  auto timeline = ScriptedTimeline::FromJson(
      R"({"targets": {"a": [{"frame": 2, "position": [1, 2, 3]}, {"frame": 5, "position": [4, 5, 6]}, {"frame": 8, "lost": true},
                            {"time": 10.0, "position": [7, 8, 9]}]}})");
  ASSERT_TRUE(timeline) << timeline.Error();
  const auto& keys = timeline.Value().targets.at("a");
  EXPECT_FALSE(ScriptedTimeline::StateAt(keys, 1, 0));
  // The matrix is stored by columns, so elements 12, 13 and 14 are x, y and z of the position. On
  // frame 7 the key of frame 5 still holds, which gives y = 5.
  EXPECT_EQ(ScriptedTimeline::StateAt(keys, 2, 0)->m[12], 1);
  EXPECT_EQ(ScriptedTimeline::StateAt(keys, 7, 0)->m[13], 5);
  EXPECT_FALSE(ScriptedTimeline::StateAt(keys, 9, 9.9));
  // Frame 9 is past the lost key of frame 8, but at time 10.0 the timed key applies and brings the
  // target back. Keys of both clocks can share one list.
  EXPECT_EQ(ScriptedTimeline::StateAt(keys, 9, 10.0)->m[14], 9);
}

TEST(ScriptedTimeline, EulerAnglesTurnAsTheEngineDoes) {
  // 90° about y takes forward (z) to right (x); 90° about x takes up (y) to forward (z).
  ScriptedKey aboutY{.frame = 0, .rotation = {0, 90, 0}};
  ScriptedKey aboutX{.frame = 0, .rotation = {90, 0, 0}};
  // The column is the axis being turned and the row is where it lands: (0, 2) is the x part of the
  // turned z axis.
  EXPECT_NEAR(aboutY.ToPose()(0, 2), 1, 1e-6);
  EXPECT_NEAR(aboutX.ToPose()(2, 1), 1, 1e-6);
}

TEST(ScriptedImageTracker, ReportsFoundTrackedAndLostInThePollAfterEachFrame) {
  auto library = Library(
      R"({"targets": {"cover": [{"frame": 1, "position": [0, 0, 0.5]}, {"frame": 3, "lost": true}]}})");
  auto tracker = library.CreateImageTracker();
  auto cover = MakeTarget(library, "cover");
  std::vector<bool> loads;
  tracker->LoadTarget(cover, [&](std::shared_ptr<platform::Target> t, bool ok) {
    EXPECT_EQ(t, cover);
    loads.push_back(ok);
  });
  EXPECT_TRUE(loads.empty()) << "callbacks run from Poll only";
  // Poll() has no report before the start, yet it still runs the waiting load callback.
  EXPECT_FALSE(tracker->Poll());
  EXPECT_EQ(loads, std::vector<bool>{true});

  ASSERT_TRUE(tracker->Start());
  struct Step {
    long long frame;
    std::vector<std::string> tracked, found, lost;
  };
  // Each step lists what is tracked, found and lost. Found and lost appear only on the frame of
  // the change, while tracked repeats: the page is found on frame 1, merely tracked on 2 and lost
  // on 3.
  const Step steps[] = {{0, {}, {}, {}},
                        {1, {"cover"}, {"cover"}, {}},
                        {2, {"cover"}, {}, {}},
                        {3, {}, {}, {"cover"}}};
  for (const Step& step : steps) {
    tracker->SubmitFrame(Frame(step.frame, step.frame / 30.0));
    auto result = tracker->Poll();
    // A running tracker reports on each submitted frame, even when nothing is in view, as on frame
    // 0.
    ASSERT_TRUE(result) << step.frame;
    EXPECT_EQ(result->frameIndex, step.frame);
    std::vector<std::string> tracked;
    for (const auto& instance : result->instances) {
      EXPECT_EQ(instance.status, TargetStatus::Tracked);
      tracked.push_back(instance.target->name());
    }
    EXPECT_EQ(tracked, step.tracked) << step.frame;
    EXPECT_EQ(Names(result->found), step.found) << step.frame;
    EXPECT_EQ(Names(result->lost), step.lost) << step.frame;
  }
}

TEST(ScriptedImageTracker, UnpolledReportsKeepTheNetChange) {
  auto library = Library(
      R"({"targets": {"a": [{"frame": 1}, {"frame": 2, "lost": true}], "b": [{"frame": 1}]}})");
  auto tracker = library.CreateImageTracker();
  // With two places a and b are both tracked on frame 1, so the limit plays no part in the
  // outcome.
  tracker->SetSimultaneousNum(2);
  auto a = MakeTarget(library, "a");
  auto b = MakeTarget(library, "b");
  tracker->LoadTarget(a, nullptr);
  tracker->LoadTarget(b, nullptr);
  ASSERT_TRUE(tracker->Start());
  // Four frames without a poll are merged into one report. It carries the newest index, 3, and
  // leaves out a, which was found on frame 1 and lost on frame 2.
  for (long long i = 0; i < 4; ++i) tracker->SubmitFrame(Frame(i, 0));
  auto result = tracker->Poll();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->frameIndex, 3);
  EXPECT_EQ(Names(result->found), std::vector<std::string>{"b"})
      << "a came and went between two polls";
  EXPECT_TRUE(result->lost.empty());
  EXPECT_FALSE(tracker->Poll()) << "a report is handed out once";
}

TEST(ScriptedImageTracker, SimultaneousLimitKeepsTheTargetsAlreadyTracked) {
  auto library =
      Library(R"({"targets": {"a": [{"frame": 2}], "b": [{"frame": 0}], "c": [{"frame": 0}]}})");
  auto tracker = library.CreateImageTracker();
  // Load order matters here: it decides who gets a free place.
  for (const char* name : {"a", "b", "c"}) tracker->LoadTarget(MakeTarget(library, name), nullptr);
  ASSERT_TRUE(tracker->Start());
  EXPECT_EQ(tracker->SimultaneousNum(), 1);
  tracker->SubmitFrame(Frame(0, 0));
  // On frame 0 both b and c are in view, but there is one place and b was loaded first.
  EXPECT_EQ(Names(tracker->Poll()->found), std::vector<std::string>{"b"});
  tracker->SetSimultaneousNum(2);
  tracker->SubmitFrame(Frame(2, 0));
  // On frame 2 all three are in view. b keeps its place although a was loaded earlier, and the
  // second place goes to a, ahead of c.
  auto result = tracker->Poll();
  EXPECT_EQ(result->instances.size(), 2u);
  EXPECT_EQ(Names(result->found), std::vector<std::string>{"a"}) << "free places go in load order";
  // A limit below one is raised to one.
  tracker->SetSimultaneousNum(0);
  EXPECT_EQ(tracker->SimultaneousNum(), 1);
}

TEST(ScriptedImageTracker, StopReportsEveryTrackedTargetLostAndIgnoresFrames) {
  auto library = Library(R"({"targets": {"a": [{"frame": 0}]}})");
  auto tracker = library.CreateImageTracker();
  auto a = MakeTarget(library, "a");
  tracker->LoadTarget(a, nullptr);
  tracker->SubmitFrame(Frame(0, 0));
  EXPECT_FALSE(tracker->Poll()) << "a tracker that was never started ignores frames";
  ASSERT_TRUE(tracker->Start());
  // The key of frame 0 still applies on frame 1, so the target is found as soon as the tracker
  // runs.
  tracker->SubmitFrame(Frame(1, 0));
  EXPECT_EQ(tracker->Poll()->found.size(), 1u);
  tracker->Stop();
  EXPECT_FALSE(tracker->IsRunning());
  // Stop() leaves one last report, which turns what was tracked into losses; frames sent later add
  // none.
  auto stopped = tracker->Poll();
  ASSERT_TRUE(stopped);
  EXPECT_EQ(Names(stopped->lost), std::vector<std::string>{"a"});
  EXPECT_TRUE(stopped->instances.empty());
  tracker->SubmitFrame(Frame(2, 0));
  EXPECT_FALSE(tracker->Poll());
}

TEST(ScriptedImageTracker, LoadAndUnloadFailuresReachTheCallback) {
  auto library = Library("{}");
  auto tracker = library.CreateImageTracker();
  auto a = MakeTarget(library, "a");
  auto objects = library.CreateObjectTarget(
      {.buffers = {{"m.obj", TrackingBuffer::CopyOf(std::vector<std::uint8_t>{'v'})}},
       .objPath = "m.obj",
       .name = "m"});
  ASSERT_TRUE(objects) << objects.Error();
  std::vector<bool> results;
  const auto record = [&](std::shared_ptr<platform::Target>, bool ok) { results.push_back(ok); };
  // The five results wait for the single Poll() below and arrive in the order of the calls, so the
  // position in the list tells which call failed.
  tracker->UnloadTarget(a, record);              // not loaded
  tracker->LoadTarget(a, record);                // loaded
  tracker->LoadTarget(a, record);                // already loaded
  tracker->LoadTarget(objects.Value(), record);  // an object target in an image tracker
  tracker->UnloadTarget(a, record);              // unloaded
  (void)tracker->Poll();
  EXPECT_EQ(results, (std::vector<bool>{false, true, false, false, true}));
  EXPECT_TRUE(tracker->Targets().empty());
}

TEST(ScriptedTrackingLibrary, MakesTargetsFromPicturesAndDescriptions) {
  auto library = Library("{}");
  EXPECT_FALSE(library.CreateImageTarget({.image = nullptr, .name = "x"}));
  EXPECT_FALSE(library.CreateImageTarget({.image = Picture(), .name = "x", .scale = 0}));
  auto a = MakeTarget(library, "a");
  auto b = MakeTarget(library, "b");
  EXPECT_NE(a->runtimeId(), b->runtimeId());
  EXPECT_FLOAT_EQ(a->scale(), 0.2f);
  EXPECT_FLOAT_EQ(a->aspectRatio(), 0.75f);
  ASSERT_EQ(a->images().size(), 1u);

  TargetDescription description{.name = "page", .uid = "u1", .meta = "m", .scale = 0.3f};
  // cv::Mat takes rows before columns, so this picture is 40 wide and 60 tall, as the width check
  // below expects.
  description.features.reference = cv::Mat(60, 40, CV_8UC1, cv::Scalar(90));
  // A level without keypoints is accepted as long as its descriptor table has no rows either.
  description.features.levels.push_back(
      {.scale = 1, .keypoints = {}, .descriptors = cv::Mat(0, 32, CV_8U)});
  auto fromData = library.CreateImageTargetFromData(*TrackingBuffer::CopyOf(description.Write()));
  ASSERT_TRUE(fromData) << fromData.Error();
  EXPECT_EQ(fromData.Value()->name(), "page");
  EXPECT_EQ(fromData.Value()->uid(), "u1");
  EXPECT_FLOAT_EQ(fromData.Value()->scale(), 0.3f);
  EXPECT_EQ(fromData.Value()->images().front()->width, 40);

  // Three bytes that are neither a picture nor a description: both readers must return an error.
  auto png = library.DecodeImage(*TrackingBuffer::CopyOf(std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(png);
  EXPECT_FALSE(library.CreateImageTargetFromData(
      *TrackingBuffer::CopyOf(std::vector<std::uint8_t>{1, 2, 3})));
}

TEST(ScriptedObjectTracker, FollowsTheObjectsOfTheTimeline) {
  auto library = Library(R"({"objects": {"mug": [{"time": 0.5, "position": [0, 0, 2]}]}})");
  ASSERT_TRUE(library.ObjectTrackerAvailable());
  auto tracker = library.CreateObjectTracker();
  ASSERT_TRUE(tracker);
  EXPECT_FALSE(library.CreateObjectTarget({.objPath = "missing.obj"}));
  auto mug = library.CreateObjectTarget(
      {.buffers = {{"file:///m/a.obj", TrackingBuffer::CopyOf(std::vector<std::uint8_t>{'v'})}},
       .objPath = "file:///m/a.obj",
       .name = "mug"});
  ASSERT_TRUE(mug) << mug.Error();
  tracker.Value()->LoadTarget(mug.Value(), nullptr);
  ASSERT_TRUE(tracker.Value()->Start());
  // The key starts at 0.5 s, so at 0.4 s there is a report with no instances. At exactly 0.5 s the
  // object is there, so the start is inclusive.
  tracker.Value()->SubmitFrame(Frame(0, 0.4));
  EXPECT_TRUE(tracker.Value()->Poll()->instances.empty());
  tracker.Value()->SubmitFrame(Frame(1, 0.5));
  auto result = tracker.Value()->Poll();
  EXPECT_EQ(result->kind, TrackerKind::Object);
  ASSERT_EQ(result->instances.size(), 1u);
  // Row 2 of the last column is the z position.
  EXPECT_FLOAT_EQ(result->instances[0].pose(2, 3), 2);
}

}  // namespace
}  // namespace platform
