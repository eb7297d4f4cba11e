/*
 * Checks object tracking from the stored description up to the running tracker. Descriptions are
 * written, read back and damaged byte by byte; targets are made from a generated box or from its
 * compiled description; the pose solver is tried on noisy projected points; and trackers follow
 * boxes in rendered scenes. A tracker goes through a fixed course: create, load a target, start,
 * submit frames and poll for reports. With threads off the results can be tied to frame numbers,
 * while the threaded test sleeps and polls until a report arrives.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <opencv2/calib3d.hpp>
#include <opencv2/core/utility.hpp>
#include <optional>
#include <thread>

#include "backends/tracking/object_description.h"
#include "backends/tracking/object_pose.h"
#include "backends/tracking/object_recogniser.h"
#include "backends/tracking/opencv_tracking_library.h"
#include "backends/tracking/target_description.h"
#include "support/thread_count.h"
#include "support/tracking_objects.h"

namespace platform {
namespace {

// Fewer views than the default: enough to recognise a box, quick enough for a debug build.
ObjectFeatureSettings QuickFeatures() {
  return {.viewDirections = 20, .viewDistances = {1.6f}, .featuresPerView = 150};
}

// A valid description to write and to damage, with unit normals, finite points and a positive
// scale and extent. The lengths of its three strings and the place of its first point and normal
// are built into the byte offsets of the damage test, so changing them here moves those offsets.
ObjectDescription SmallDescription() {
  ObjectDescription d{.name = "cup", .uid = "u-1", .meta = "{}", .scale = 0.5f};
  d.features.extent = 0.2f;
  d.features.points = {{0.01f, 0.02f, -0.03f}, {0.05f, 0, 0}};
  d.features.normals = {{0, 0, -1}, {1, 0, 0}};
  d.features.descriptors = cv::Mat(2, 32, CV_8U, cv::Scalar(7));
  d.features.trackingPoints = {{0, 0.1f, 0}};
  d.features.trackingNormals = {{0, 1, 0}};
  return d;
}

// A file changed after writing, with its checksum set right again.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> file, std::size_t at, float value) {
  // The checksum sits at byte 20 and covers what follows the 24-byte header, so a patch must lie
  // at byte 24 or later to be counted in it.
  constexpr std::size_t kCrcAt = 20, kPayloadAt = 24;
  std::memcpy(file.data() + at, &value, 4);
  // Without a matching checksum, Read would refuse the file for that, and the check on the patched
  // value itself would go untested. The inner call supplies zlib's starting value.
  const auto crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), file.data() + kPayloadAt,
                                                    static_cast<uInt>(file.size() - kPayloadAt)));
  std::memcpy(file.data() + kCrcAt, &crc, 4);
  return file;
}

TEST(ObjectDescriptionTest, ReadsBackWhatWasWritten) {
  const ObjectDescription d = SmallDescription();
  auto read = ObjectDescription::Read(d.Write());
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read.Value().name, "cup");
  EXPECT_EQ(read.Value().uid, "u-1");
  EXPECT_FLOAT_EQ(read.Value().scale, 0.5f);
  EXPECT_EQ(read.Value().features.points, d.features.points);
  EXPECT_EQ(read.Value().features.trackingNormals, d.features.trackingNormals);
  // Comparing whole files also covers the fields that are not compared one by one above.
  EXPECT_EQ(read.Value().Write(), d.Write()) << "writing what was read gives the same bytes";
}

TEST(ObjectDescriptionTest, RefusesDamagedForeignAndSenselessFiles) {
  const std::vector<std::uint8_t> file = SmallDescription().Write();
  // Each change is made to its own copy, so the cases do not add up.
  const auto with = [&](auto change) {
    std::vector<std::uint8_t> bytes = file;
    change(bytes);
    return bytes;
  };
  // Header (24 bytes), name "cup" (4 + 3), uid (4 + 3), meta (4 + 2), scale, extent, count, then
  // the first point and its normal.
  constexpr std::size_t kScaleAt = 24 + 7 + 7 + 6, kExtentAt = kScaleAt + 4;
  // Extent and count take 8 bytes, which puts the first point at 56 and its normal at 68. Adding 8
  // reaches the normal's z at 76, where -2 turns (0, 0, -1) into a normal of length 2.
  constexpr std::size_t kFirstPointAt = kExtentAt + 8, kFirstNormalAt = kFirstPointAt + 12;
  TargetDescription picture{.name = "page"};
  picture.features.reference = cv::Mat(4, 4, CV_8UC1, cv::Scalar(1));
  picture.features.levels.push_back({.scale = 1});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  // Several cases break more than one rule, and the expected text shows which check comes first.
  // The truncated file would fail its checksum too, but must be refused for its length; the
  // flipped bit leaves the length alone and so reaches the checksum.
  const Case cases[] = {
      {"empty", {}, "not an object target description"},
      {"a picture's description", picture.Write(), "not an object target description"},
      {"header cut short", std::vector<std::uint8_t>(file.begin(), file.begin() + 12),
       "header is cut short"},
      {"a later version", with([](auto& b) { b[8] = ObjectDescription::kVersion + 1; }),
       "format version 2"},
      {"truncated", std::vector<std::uint8_t>(file.begin(), file.end() - 10), "should hold"},
      {"a flipped bit", with([](auto& b) { b[b.size() - 30] ^= 0x10; }), "checksum"},
      {"a negative scale", Patched(file, kScaleAt, -1), "scale"},
      {"no extent", Patched(file, kExtentAt, 0), "extent"},
      {"a point at infinity", Patched(file, kFirstPointAt, INFINITY), "keypoints"},
      {"a normal of length 2", Patched(file, kFirstNormalAt + 8, -2), "keypoints"},
  };
  for (const Case& c : cases) {
    auto read = ObjectDescription::Read(c.bytes);
    ASSERT_FALSE(read) << c.what;
    EXPECT_NE(read.Error().find(c.error), std::string::npos) << c.what << ": " << read.Error();
  }
}

TEST(ObjectTargetCreationTest, MakesTargetsFromModelsOrDescriptionsAndRefusesBadOnes) {
  const OpenCvTrackingLibrary library({}, {}, {}, QuickFeatures());
  const ObjectFiles box = GeneratedBox(4);
  auto fromModel = library.CreateObjectTarget(ParametersOf(box, "box"));
  ASSERT_TRUE(fromModel) << fromModel.Error();
  EXPECT_EQ(fromModel.Value()->name(), "box");

  auto description = library.DescribeObject(ParametersOf(box, "box"));
  ASSERT_TRUE(description) << description.Error();
  EXPECT_GT(description.Value().features.KeypointCount(), 500);
  EXPECT_GT(description.Value().features.trackingPoints.size(), 100u);
  // The path is just the key under which the buffer is found. No name is given here, so the one
  // reported later has to come out of the description.
  ObjectTargetParameters compiled{.objPath = "file:///box.target"};
  compiled.buffers[compiled.objPath] = TrackingBuffer::CopyOf(description.Value().Write());
  auto fromDescription = library.CreateObjectTarget(compiled);
  ASSERT_TRUE(fromDescription) << fromDescription.Error();
  EXPECT_EQ(fromDescription.Value()->name(), "box") << "the description's own name";

  auto damaged = compiled;
  auto bytes = description.Value().Write();
  // Half the bytes keep the start of the file intact, so it is still taken for a description, and
  // a damaged one, not for a model.
  bytes.resize(bytes.size() / 2);
  damaged.buffers[damaged.objPath] = TrackingBuffer::CopyOf(bytes);
  auto refused = library.CreateObjectTarget(damaged);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.Error().find("damaged"), std::string::npos) << refused.Error();

  auto noTexture = ParametersOf(box);
  // The model stays in the buffers and the picture it refers to goes, so the failure arises while
  // the model is being read.
  noTexture.buffers.erase("file:///objects/" + box.name + ".jpg");
  auto missing = library.CreateObjectTarget(noTexture);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.Error().find("texture"), std::string::npos) << missing.Error();
}

// A box's front face seen about face on, with a few points of its side: the face alone fits a
// second pose tilted the mirror way nearly as well as the true one, and a search started from
// that mirrored pose (as following starts from the last pose) stays in it unless both are tried.
TEST(ObjectPoseSolvingTest, TellsAFaceSeenHeadOnFromItsMirroredTilt) {
  const CameraIntrinsics camera{
      .width = 640, .height = 480, .fx = 550, .fy = 550, .cx = 320, .cy = 240};
  const cv::Mat k(CameraMatrix(camera));
  // A fixed seed gives the same points and noise on every run.
  cv::RNG rng(3);
  std::vector<cv::Point3f> face, model;
  for (int i = 0; i < 60; ++i)
    face.emplace_back(rng.uniform(-0.06f, 0.06f), rng.uniform(-0.045f, 0.045f), -0.03f);
  // The side points are added after the face's, so the first 60 projected points remain those of
  // the face.
  model = face;
  for (int i = 0; i < 4; ++i)  // the right side, x = 0.06, facing +x
    model.emplace_back(0.06f, rng.uniform(-0.045f, 0.045f), rng.uniform(-0.03f, 0.03f));
  for (const double turn : {12.0, 18.0, 25.0}) {
    // The rotation is in radians, mainly about y: a turn of 18 degrees gives -0.314.
    const CvPose truth{.rvec = {0.1, -turn * CV_PI / 180, 0}, .tvec = {0.01, 0, 0.45}};
    std::vector<cv::Point2f> image;
    cv::projectPoints(model, truth.rvec, truth.tvec, k, cv::noArray(), image);
    // The face is 0.12 wide and about 0.45 away, so it spans roughly 0.12 × 550 / 0.45 = 147
    // pixels, against noise of 0.8 pixel.
    for (auto& p : image) p += cv::Point2f(rng.gaussian(0.8), rng.gaussian(0.8));
    // The face's two solutions; the mirrored one is the farther from the truth.
    std::vector<cv::Point2f> faceImage(image.begin(), image.begin() + face.size());
    std::vector<cv::Mat> rvecs, tvecs;
    // IPPE needs points in one plane, which holds for the face alone, and gives both poses that
    // fit such a plane.
    ASSERT_EQ(cv::solvePnPGeneric(face, faceImage, k, cv::noArray(), rvecs, tvecs, false,
                                  cv::SOLVEPNP_IPPE),
              2);
    std::vector<CvPose> both{{cv::Vec3d(rvecs[0]), cv::Vec3d(tvecs[0])},
                             {cv::Vec3d(rvecs[1]), cv::Vec3d(tvecs[1])}};
    const auto error = [&](const CvPose& p) {
      return RotationDifferenceDegrees(p.ToPose(), truth.ToPose());
    };
    const CvPose mirrored = error(both[0]) > error(both[1]) ? both[0] : both[1];
    // If the two solutions nearly agreed, starting from the mirrored one would prove nothing.
    ASSERT_GT(error(mirrored), 10) << "turned " << turn;

    // The cast gives both list entries one pointer type, which the deduced list needs. The first
    // round has no guess, the second starts from the wrong pose.
    for (const CvPose* guess : {static_cast<const CvPose*>(nullptr), &mirrored}) {
      const auto solved = SolvePose(model, image, camera, 5.0, 400, guess);
      ASSERT_TRUE(solved) << "turned " << turn;
      // The mirrored pose is more than 10 degrees off, so staying in it cannot pass.
      EXPECT_LT(error(solved->pose), 1.5)
          << "turned " << turn << (guess ? ", from the mirrored pose" : ", from nothing");
    }
  }
}

// A generated box comes into view, turns, and leaves; a second box that is not loaded passes
// later. The tracker works inline.
TEST(OpenCvObjectTrackerTest, FindsFollowsAndLosesALoadedObjectOnly) {
  ObjectTrackerSettings settings;
  // The bounds on frame numbers further down need each frame to be dealt with before the next one.
  settings.threaded = false;
  const OpenCvTrackingLibrary library({}, {}, settings, QuickFeatures());
  const ObjectFiles box = GeneratedBox(5), other = GeneratedBox(6);
  auto target = library.CreateObjectTarget(ParametersOf(box));
  ASSERT_TRUE(target) << target.Error();
  auto tracker = library.CreateObjectTracker().Value();
  tracker->LoadTarget(target.Value(), nullptr);
  ASSERT_TRUE(tracker->Start());

  // The loaded box is in view on frames 0 to 40 and the other on 75 to 99, so the view is empty in
  // between and the loss has time to show.
  SyntheticScene scene{.frameCount = 100, .motionBlur = 0.5};
  scene.pages.push_back(
      {.name = box.name,
       .width = 1,
       .model = ModelOf(box),
       .path = {{0, {0, 0, 0.28}, {15, -20, 0}}, {40, {0.02, 0, 0.3}, {10, 25, 5}}}});
  scene.pages.push_back(
      {.name = other.name,
       .width = 1,
       .model = ModelOf(other),
       .path = {{75, {0, 0, 0.28}, {15, -20, 0}}, {99, {0, 0, 0.3}, {0, 20, 0}}}});
  const ObjectRun run = RunObjectSequence(SyntheticRenderer(scene), *tracker);

  int found = -1, lost = -1;
  std::vector<double> rotation, translation;
  for (int f = 0; f < scene.frameCount; ++f) {
    // The second index follows the order in which the pages were added: 0 is the loaded box, 1 the
    // other.
    const ObjectObservation& o = run.frames[f][0];
    if (o.foundNow && found < 0) found = f;
    // Found keeps its first frame but lost its last, so a loss while the box was still in view,
    // followed by a new find, does not hide the final one.
    if (o.lostNow) lost = f;
    // An error can be measured just where there is both a reported pose and a true one. Frames on
    // which the tracker still holds on after the box has gone are left out.
    if (o.tracked && o.truth.present) {
      rotation.push_back(RotationError(o));
      translation.push_back(TranslationError(o));
    }
    EXPECT_FALSE(run.frames[f][1].tracked) << "frame " << f << ": the box that is not loaded";
  }
  EXPECT_GE(found, 0);
  EXPECT_LE(found, 5) << "found within a few frames of coming into view";
  EXPECT_GT(lost, 40) << "lost once it has gone";
  // The box is last seen on frame 40, and the tracker may go on unconfirmed for its set number of
  // frames, with two to spare.
  EXPECT_LE(lost, 40 + ObjectTrackerSettings{}.unconfirmedFramesToLose + 2);
  EXPECT_EQ(run.falseFounds, 0);
  // Stops here if there are too few samples, which also keeps the medians below from indexing an
  // empty list.
  ASSERT_GT(rotation.size(), 30u);
  std::sort(rotation.begin(), rotation.end());
  std::sort(translation.begin(), translation.end());
  EXPECT_LT(rotation[rotation.size() / 2], 4.0) << "median rotation error, degrees";
  EXPECT_LT(translation[translation.size() / 2], 0.03) << "median translation error";
}

// Threaded, the tracker has its own two threads, runs callbacks on the polling thread, reports
// each frame with the picture it was computed on, and reports the loss of a stop.
TEST(OpenCvObjectTrackerTest, ThreadedTrackerReportsFromItsOwnThreads) {
  cv::setNumThreads(1);  // OpenCV's own worker pool would blur the count of the tracker's threads
  // Taken after OpenCV's pool is limited and before the tracker exists, so the difference is the
  // tracker's own threads.
  const int threadsBefore = ThreadCount();
  const OpenCvTrackingLibrary library({}, {}, {}, QuickFeatures());
  auto tracker = library.CreateObjectTracker().Value();
  // Both threads belong to the tracker from its creation, before Start is called.
  EXPECT_EQ(ThreadCount(), threadsBefore + 2) << "one thread follows, one recognises";
  const ObjectFiles box = GeneratedBox(5);
  auto target = library.CreateObjectTarget(ParametersOf(box));
  ASSERT_TRUE(target) << target.Error();
  // Stays empty until a load succeeds, so it tells a callback that never came from one on the
  // wrong thread.
  std::optional<std::thread::id> loadedOn;
  tracker->LoadTarget(target.Value(), [&](std::shared_ptr<Target>, bool ok) {
    if (ok) loadedOn = std::this_thread::get_id();
  });
  ASSERT_TRUE(tracker->Start());

  SyntheticScene scene{.frameCount = 300};
  scene.pages.push_back(
      {.name = box.name,
       .width = 1,
       .model = ModelOf(box),
       .path = {{0, {0, 0, 0.28}, {15, -20, 0}}, {299, {0, 0, 0.28}, {15, 20, 0}}}});
  const SyntheticRenderer renderer(scene);
  bool found = false;
  // The 300 frames are an upper limit; the loop ends at the first report that contains the target.
  for (int f = 0; f < scene.frameCount && !found; ++f) {
    const RenderedFrame rendered = renderer.Render(f);
    // A report hands its frame back later, so each step submits a new frame and does not reuse one
    // that the tracker may still be working on.
    auto frame = std::make_shared<CameraFrame>();
    frame->index = f;
    frame->timestamp = f / scene.fps;
    frame->width = rendered.rgb.cols;
    frame->height = rendered.rgb.rows;
    frame->intrinsics = renderer.intrinsics();
    // Copies three bytes a pixel, because the rendered picture is gone at the end of this pass.
    frame->rgb.assign(rendered.rgb.data, rendered.rgb.data + rendered.rgb.total() * 3);
    tracker->SubmitFrame(frame);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto result = tracker->Poll();
    // The tracker may not have finished a frame yet, so an empty poll is normal.
    if (!result) continue;
    ASSERT_TRUE(result->frame);
    EXPECT_EQ(result->frame->index, result->frameIndex) << "the picture the report was made on";
    found = found || result->Find(target.Value()->runtimeId()) != nullptr;
  }
  ASSERT_TRUE(loadedOn) << "the load is reported by a poll";
  EXPECT_EQ(*loadedOn, std::this_thread::get_id()) << "callbacks run on the polling thread";
  ASSERT_TRUE(found);
  tracker->Stop();
  // A report on a frame finished before the stop may come first; the loss follows.
  std::size_t lost = 0;
  // Waits up to 400 × 5 ms, two seconds, and stops at the first report that carries a loss.
  for (int i = 0; i < 400 && lost == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (auto report = tracker->Poll()) lost += report->lost.size();
  }
  EXPECT_EQ(lost, 1u);
  // Destroying the tracker has to end its threads before the count is taken, while the library is
  // still alive.
  tracker.reset();
  EXPECT_EQ(ThreadCount(), threadsBefore) << "the tracker's threads end with it";
}

}  // namespace
}  // namespace platform
