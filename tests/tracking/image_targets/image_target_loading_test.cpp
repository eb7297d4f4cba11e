/*
 * Follows image targets from a path, a texture or a recognised cloud target to their registration
 * with a tracker. A test sets up a controller, runs engine frames so that the request, the
 * creation and the registration can happen, then reads the outcome from the controller, the
 * recorded web requests and the log. Paths, types and textures are set before the first frame
 * runs, because the controller acts on them from then on.
 */
#include <gtest/gtest.h>

#include "content_store/records/scene_utilities.h"
#include "engine/render/texture2d.h"
#include "platform/tracking/tracking_library.h"
#include "tracking/tracking_world.h"

namespace tracking_test {
namespace {

class ImageTargetLoadingTest : public TrackingWorld {
 protected:
  void SetUp() override { MakeEngine(); }
  // Counts the registrations raised during ten frames. The listener is added before the frames
  // run, so call this before the controller has had a frame of its own, or an earlier registration
  // is missed.
  int Registrations(ImageTargetController& controller) {
    int count = 0;
    controller.TargetRegistered.Add([&count](auto) { ++count; });
    engine->RunFrames(10, kFrame);
    return count;
  }
};

TEST_F(ImageTargetLoadingTest, APictureIsLoadedRegisteredOnceAndItsImageKept) {
  ImageTargetController& cover = Controller("cover");
  int registered = 0;
  // Besides counting, the listener checks that the controller's target is already set when the
  // event is raised, so other listeners may read it there.
  cover.TargetRegistered.Add([&](ImageTargetController::TargetHandle t) {
    ++registered;
    EXPECT_EQ(t, cover.target);
  });
  // The loaded picture's size is a diagnostic line.
  Orvanta::SceneManagement::SceneUtilities::debugEnabled = true;
  engine->RunFrames(10, kFrame);
  // The flag is static and outlives the test. It is switched off before the assertions, as a
  // failing ASSERT leaves the test at once and would skip the reset.
  Orvanta::SceneManagement::SceneUtilities::debugEnabled = false;
  EXPECT_EQ(registered, 1);
  ASSERT_TRUE(cover.target);
  EXPECT_EQ(cover.target->name(), "cover");
  ASSERT_TRUE(cover.targetImage);
  EXPECT_EQ(cover.targetImage->width, 16);
  EXPECT_TRUE(log->Contains("Target image size: 16 x 12"));
  EXPECT_EQ(web.requests().front().url, "file://" + (storage / "cover.png").string());
}

TEST_F(ImageTargetLoadingTest, AnAbsolutePathIsRequestedAsAFileAddress) {
  ImageTargetController& controller = Controller("page");
  controller.TargetPath = "/x/y.jpg";
  engine->RunFrames(3, kFrame);
  ASSERT_FALSE(web.requests().empty());
  EXPECT_EQ(web.requests().front().url, "file:///x/y.jpg");
}

TEST_F(ImageTargetLoadingTest, FolderRelativePathsAreRequestedAsFileAddressesInTheirFolders) {
  // Both folder types resolve to the same storage directory in this world; the differing
  // subfolders keep the two requests apart.
  const std::pair<ImageTargetController::PathType, std::string> cases[] = {
      {ImageTargetController::PathType::StreamingAssets, "shipped/bear.jpg"},
      {ImageTargetController::PathType::PersistentData, "stored/bear.jpg"}};
  for (const auto& [type, path] : cases) {
    auto& controller = *engine->CreateGameObject(path).AddComponent<ImageTargetController>();
    controller.Type = type;
    controller.TargetPath = path;
    engine->RunFrames(1, kFrame);
    ASSERT_FALSE(web.requests().empty());
    // The request list keeps growing over the loop, so the newest entry belongs to the controller
    // made in this round.
    EXPECT_EQ(web.requests().back().url, "file://" + (storage / path).string());
  }
}

TEST_F(ImageTargetLoadingTest, FailedLoadsLogTheirReasonAndRegisterNothing) {
  struct Case {
    const char* name;
    std::string body;
    ImageTargetController::TargetType type;
    const char* logged;
  };
  // An empty body marks the case where the file is missing; the other two serve plain text that
  // can be fetched but not used, so they fail at a later step. The logged texts tell these steps
  // apart.
  const Case cases[] = {
      {"missing", "", ImageTargetController::TargetType::LocalImage,
       "HTTP/1.1 404 Not Found Target Path: file://"},
      {"not a picture", "plain text", ImageTargetController::TargetType::LocalImage,
       "decode image file data failed"},
      {"not a description", "plain text", ImageTargetController::TargetType::LocalTargetData,
       "create image target failed from image target target data"},
  };
  for (const Case& c : cases) {
    // Without this, an error logged by an earlier case could satisfy the check of a later one.
    log->Clear();
    ImageTargetController& controller = Controller(c.name);
    controller.targetType = c.type;
    // The missing case changes the path to one with no response set for it, which yields the 404.
    // The others keep the path and get their body served under its file address.
    if (c.body.empty())
      controller.TargetPath += ".gone";
    else
      web.SetResponse("file://" + controller.TargetPath, {.body = c.body});
    EXPECT_EQ(Registrations(controller), 0) << c.name;
    EXPECT_FALSE(controller.target) << c.name;
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, c.logged)) << c.name;
  }
}

TEST_F(ImageTargetLoadingTest, WithoutATrackerTheTargetIsMadeButNeverRegistered) {
  ImageTargetController& controller = Controller("alone");
  controller.ImageTracker = nullptr;
  tracker->gameObject().SetActive(false);  // nothing to find in the scene either
  EXPECT_EQ(Registrations(controller), 0);
  // Making the target does not depend on a tracker; that is needed only for the registration.
  EXPECT_TRUE(controller.target);
}

TEST_F(ImageTargetLoadingTest, ACloudTargetIsNeverLoadedAndTakesTheRecognisedName) {
  // A 2 x 2 picture needs 16 RGBA bytes. The scale of 0.3 is what TargetSize has to take over
  // below.
  auto recognised = library->CreateImageTarget(
      {.image = std::make_shared<platform::Image>(
           platform::Image{.width = 2, .height = 2, .rgba = std::vector<std::uint8_t>(16, 9)}),
       .name = "recognised",
       .scale = 0.3f});
  ASSERT_TRUE(recognised);
  auto& controller = *engine->CreateGameObject("cloud").AddComponent<ImageTargetController>();
  // Called before the first frame, so the controller is already of the Cloud type when frames
  // start and has nothing to fetch.
  controller.SetTargetFromCloud(recognised.Value());
  EXPECT_EQ(controller.targetType, ImageTargetController::TargetType::Cloud);
  EXPECT_FLOAT_EQ(controller.TargetSize, 0.3f);
  engine->RunFrames(3, kFrame);
  EXPECT_EQ(controller.TargetName, "recognised");
  // An empty request list shows that no load was even attempted, not just that none succeeded.
  EXPECT_TRUE(web.requests().empty());
}

TEST_F(ImageTargetLoadingTest, ADataFolderTextureIsSavedOnceAndLoadedFromTheSavedFile) {
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  auto& first = *engine->CreateGameObject("first").AddComponent<ImageTargetController>();
  first.Type = ImageTargetController::PathType::PersistentData;
  first.TargetPath = "Pictures/poster.png";
  first.TargetTexture = texture;
  engine->RunFrames(2, kFrame);
  // The folder and the extension of TargetPath are not kept: "Pictures/poster.png" is saved as
  // "poster.jpg" directly in the storage directory.
  const auto saved = storage / "poster.jpg";
  ASSERT_TRUE(platform::FileExists(saved));
  const auto firstBytes = platform::ReadFileBytes(saved).Value();
  EXPECT_EQ(web.requests().back().url, "file://" + saved.string());
  EXPECT_TRUE(log->Contains("Save path: file://" + saved.string()));

  // Differs from the first texture in size and has a red row, so saving it would change the file.
  // Equal bytes at the end therefore show that the existing file was left alone.
  auto other = std::make_shared<engine::Texture2D>(8, 8);
  for (int x = 0; x < 8; ++x) other->SetPixel(x, 0, engine::Color(1, 0, 0, 1));
  auto& second = *engine->CreateGameObject("second").AddComponent<ImageTargetController>();
  second.Type = ImageTargetController::PathType::PersistentData;
  second.TargetPath = "Pictures/poster.png";
  second.TargetTexture = other;
  engine->RunFrames(2, kFrame);
  EXPECT_EQ(platform::ReadFileBytes(saved).Value(), firstBytes);
}

TEST_F(ImageTargetLoadingTest, ADestroyedControllerIsUnloadedFromTheTracker) {
  ImageTargetController& controller = Controller("gone");
  LoadAndStart(1);
  // The controller goes with its object, so its reference is not used after this line.
  engine->Destroy(&controller.gameObject());
  engine->RunFrames(2, kFrame);
  // The behaviour's list of controllers and the targets of the tracker beneath it are separate
  // records, and the unload has to clear both.
  EXPECT_TRUE(Tracker().LoadedControllers().empty());
  EXPECT_TRUE(Tracker().tracker()->Targets().empty());
  EXPECT_TRUE(log->Contains("Unload target: gone"));
}

}  // namespace
}  // namespace tracking_test
