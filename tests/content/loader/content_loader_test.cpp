// The content loader on a found target: the decision between loading at once, showing the size,
// waiting for the control and "unavailable offline", the load itself, and its failures.
#include <gtest/gtest.h>

#include "content_loader_world.h"
#include "content_store/registry/serializer.h"
#include "platform/ascii_case.h"
#include "tracking/targets/content_video.h"

namespace loader_test {
namespace {

// Adds nothing to the shared world; it gives the plain tests a suite of their own beside the
// parameterized ones, which derive from the same base.
class ContentLoaderTest : public ContentLoaderWorld {};

// How big the server says the bundle is, against whether the loader asks first.
struct SizeCase {
  const char* name;
  // In bytes, as the server reports it, whatever the real length of the bundle.
  int advertised;
  bool autoLoad;
  // The expected outcome: true when the load starts without a call to LoadGameObject.
  bool loadsAtOnce;
  // Millions of bytes with one decimal: 5200000 reads 5.2, where units of 1048576 bytes would give
  // 5.0.
  const char* shownSize;
};

class ContentLoaderSizeTest : public ContentLoaderWorld,
                              public ::testing::WithParamInterface<SizeCase> {};

// The size is requested and shown in both branches; what differs is who starts the load.
// LoadGameObject stands for the tap, and after it both branches must end the same way, with a
// single download.
TEST_P(ContentLoaderSizeTest, SmallOrAutoLoadingBundlesLoadWithoutATapOthersWaitForTheControl) {
  const SizeCase& c = GetParam();
  Publish(ContentBundle(), kKey, c.advertised);
  Start({"Cover"}, c.autoLoad);
  Found();
  Frames(3);
  EXPECT_EQ(Heads(), 1u);
  EXPECT_EQ(Text().key, "downloadsizekey");
  EXPECT_EQ(Text().text0, c.shownSize);
  EXPECT_TRUE(Text().gameObject().activeSelf());
  if (!c.loadsAtOnce) {
    // Thirty more frames give a wrongly started download time to show up before the tap is made.
    Frames(30);
    EXPECT_EQ(Gets(), 0u) << "a large bundle waits for the tap";
    EXPECT_FALSE(loaders[0]->IsLoading());
    loaders[0]->LoadGameObject();
  }
  ASSERT_TRUE(RunUntilShown());
  EXPECT_EQ(Gets(), 1u);
  EXPECT_TRUE(ContentDrawn());
  EXPECT_TRUE(loaders[0]->doneAnimating);
}

// The limit itself counts as large: 255999 loads at once and 256000 waits. Both read 0.3, so the
// text cannot tell them apart and the request counts have to.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ContentLoaderSizeTest,
    ::testing::Values(SizeCase{"JustBelowTheLimit", 255999, false, true, "0.3"},
                      SizeCase{"AtTheLimit", 256000, false, false, "0.3"},
                      SizeCase{"LargeButAutoLoading", 5200000, true, true, "5.2"},
                      SizeCase{"Large", 5200000, false, false, "5.2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that refuses size requests leaves the size unknown, which counts as large: the loader
// asks, showing no size, even when the size it stored for an earlier version was small.
TEST_F(ContentLoaderTest, ABundleOfUnknownSizeWaitsForTheControlUnlessTheTargetAutoLoads) {
  struct Case {
    const char* target;
    bool autoLoad;
    bool smallEarlierVersion;
    bool loadsAtOnce;
  };
  // Each case has its own target and therefore its own key, so a bundle registered or cached by
  // one cannot influence the next.
  for (const Case& c : {Case{"Cover", false, false, false}, Case{"Recipe", false, true, false},
                        Case{"Index", true, false, true}}) {
    SCOPED_TRACE(c.target);
    // Keys are lower case while target names are not: Cover gives content/magazine/cover.
    const std::string key = "content/magazine/" + platform::AsciiLower(c.target);
    // Loads a 1000 byte version first, far below the 256000 limit, so a loader that trusted the
    // stored size would start without asking.
    if (c.smallEarlierVersion) {
      Publish(ContentBundle(true, "earlier"), key, 1000);
      Start({c.target});
      Found();
      ASSERT_TRUE(RunUntilShown());
      ASSERT_EQ(AssetBundleManager::GetBundleByKey(key)->bundleInfo->fileSize, 1000);
      // Drops the earlier version's manifest entry, so the one published next is the key's single
      // entry.
      std::erase_if(manifestEntries, [&](const auto& entry) { return entry.name == key; });
    }
    const std::vector<std::uint8_t> bundle = ContentBundle(true, "current");
    Publish(bundle, key);
    // Just the size request is refused with 405; a download of the same address still gets the
    // bundle, so the load can succeed after the tap.
    web->SetResponse(BundleUrl(key),
                     {.body = std::string(bundle.begin(), bundle.end()), .headStatus = 405});
    Start({c.target}, c.autoLoad);
    // The earlier version may already have cost a download, so the checks below compare with this
    // count instead of zero.
    const std::size_t getsBefore = Gets(key);
    Found();
    Frames(30);
    EXPECT_EQ(Text().key, "downloadunknownsizekey");
    EXPECT_TRUE(Text().gameObject().activeSelf());
    EXPECT_TRUE(Logged("No file size for " + key));
    EXPECT_EQ(loaders[0]->IsLoading(), c.loadsAtOnce);
    if (!c.loadsAtOnce) {
      EXPECT_EQ(Gets(key), getsBefore) << "a bundle of unknown size waits for the tap";
      loaders[0]->LoadGameObject();
    }
    ASSERT_TRUE(RunUntilShown());
    EXPECT_EQ(Gets(key), getsBefore + 1);
  }
}

TEST_F(ContentLoaderTest, AKeyUnknownToTheRegistryIsRegisteredAndStoredFromTheManifest) {
  Publish(ContentBundle());
  Start();
  Found();
  ASSERT_TRUE(RunUntilShown());
  const auto reference = AssetBundleManager::GetBundleByKey(kKey);
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->cachedInfo.parentTrackable.get(), &listeners[0]->content->transform());
  EXPECT_EQ(AssetBundleManager::bundleKeys, std::vector<std::string>{kKey});
  // Reads the stored text back through the serializer, so the check covers what a later run would
  // find and not just the object in memory.
  const auto stored = Serializer::LoadFromString<SerializedBundleInfo>(store.GetString(kKey));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored.Value().pathToServer, kServer);
  EXPECT_EQ(stored.Value().assetBundleHash, manifestEntries[0].hash.ToString());
  EXPECT_GT(stored.Value().fileSize, 0);
}

TEST_F(ContentLoaderTest, TheLoaderGlidesToTheVideoFollowingTheTargetThenHidesItself) {
  Publish(ContentBundle());
  Start();
  Found();
  Frames(5);
  ASSERT_TRUE(loaders[0]->GetContent());
  EXPECT_FALSE(ContentDrawn()) << "the content stays hidden while the loader animates";
  // The target moves after the glide has begun. The end is checked at y = 1, so a glide towards a
  // place read once at the start would miss it.
  listeners[0]->transform().SetPosition({0, 1, 0});
  ASSERT_TRUE(RunUntilShown());
  const engine::Vector3 at = loaders[0]->transform().position();
  EXPECT_NEAR(at.x, 0.3f, 1e-3f);
  EXPECT_NEAR(at.y, 1.0f, 1e-3f);
  // The loader hides itself a little after the content is shown, hence the extra frames before
  // looking.
  Frames(5);
  EXPECT_FALSE(loaders[0]->gameObject().activeSelf());
  EXPECT_FALSE(Text().gameObject().activeSelf());
  EXPECT_TRUE(ContentDrawn());
}

TEST_F(ContentLoaderTest, OnlineWithTheCurrentVersionCachedTheContentLoadsWithoutASizeRequest) {
  Publish(ContentBundle());
  Start();
  Found();
  ASSERT_TRUE(RunUntilShown());
  // A further Start makes new loaders but keeps the stored registry, the bundle cache and the
  // request log, so the counts below cover both starts and the first accounts for them.
  Start();
  Found();
  ASSERT_TRUE(RunUntilShown());
  EXPECT_EQ(Heads(), 1u);
  EXPECT_EQ(Gets(), 1u) << "the second start reads the cache";
}

TEST_F(ContentLoaderTest, OfflineTheCachedVersionLoadsOnlyThroughTheControl) {
  Publish(ContentBundle());
  Start();
  Found();
  ASSERT_TRUE(RunUntilShown());
  manifestEntries.clear();
  Start();
  // Set after Start and before Found, because finding the target is what makes the loader decide.
  Offline();
  Found();
  Frames(30);
  // Being cached is not enough offline: nothing loads until LoadGameObject is called, and the
  // single download counted at the end is the one from the first start.
  EXPECT_FALSE(loaders[0]->IsLoading());
  EXPECT_TRUE(AssetBundleManager::GetBundleByKey(kKey)->cachedInfo.locallyAvailable);
  loaders[0]->LoadGameObject();
  ASSERT_TRUE(RunUntilShown());
  EXPECT_EQ(Gets(), 1u);
}

TEST_F(ContentLoaderTest, OfflineWithoutTheCachedVersionTheContentIsUnavailable) {
  // Registered and stored by an earlier run whose download never finished.
  Start();
  // Registers a version that was never downloaded. The key is then known but its bundle is not
  // cached, which gives the offline message; an unknown key with no manifest destroys the loader
  // instead.
  AssetBundleManager::AddBundleContainer(
      kKey, std::make_shared<AssetBundleRef>(
                SerializedBundleInfo{.pathToBundle = kKey,
                                     .pathToServer = kServer,
                                     .assetBundleHash = bundles::VersionHash(1, 2).ToString()}));
  Start();
  Offline();
  Found();
  Frames(10);
  EXPECT_EQ(Shown(), "Content unavailable offline!");
  EXPECT_TRUE(Text().gameObject().activeSelf());
  EXPECT_TRUE(loaders[0]->gameObject().activeSelf());
  // A tap in this state must do nothing: no load begins and no request leaves.
  loaders[0]->LoadGameObject();
  Frames(10);
  EXPECT_FALSE(loaders[0]->IsLoading());
  EXPECT_TRUE(web->requests().empty());
}

TEST_F(ContentLoaderTest, ANewVersionInTheManifestReplacesTheStoredHashAndIsDownloaded) {
  Publish(ContentBundle(true, "first"));
  Start();
  Found();
  ASSERT_TRUE(RunUntilShown());
  // Without this the manifest would still list the first version beside the second under the same
  // key.
  manifestEntries.clear();
  Publish(ContentBundle(true, "second"));
  Start();
  Found();
  ASSERT_TRUE(RunUntilShown());
  // The new hash does not match the cached version, so the second start downloads again.
  EXPECT_EQ(Gets(), 2u);
  EXPECT_EQ(AssetBundleManager::GetBundleByKey(kKey)->bundleInfo->assetBundleHash,
            manifestEntries[0].hash.ToString());
  // The label given to ContentBundle ends up in an asset name, which proves that the second bundle
  // was loaded and not the first under a new hash.
  EXPECT_TRUE(loaders[0]->Reference()->cachedInfo.assetBundle->Contains("notesecond"));
}

// Two ways for a key to be missing: no manifest at all, then a manifest that lists just another
// target's key.
TEST_F(ContentLoaderTest, MissingRegistryEntriesDestroyTheLoader) {
  Start();
  Offline();
  Found();
  Frames(2);
  EXPECT_TRUE(Logged("did not find main manifest"));
  // Asks the engine instead of using loaders[0], whose object is gone once the loader has been
  // destroyed.
  EXPECT_EQ(engine->FindObjectOfType<ContentLoader>(), nullptr);

  Publish(ContentBundle(), "content/magazine/recipe");
  Start();
  Found();
  Frames(2);
  EXPECT_TRUE(Logged("did not find bundle key:content/magazine/cover"));
  EXPECT_EQ(engine->FindObjectOfType<ContentLoader>(), nullptr);
}

TEST_F(ContentLoaderTest, AFoundTargetDecidesOnceAndASecondLoadIsRefused) {
  // 300000 is above the limit, so the loader waits for the tap and the target can be lost and
  // found again before any load.
  Publish(ContentBundle(), kKey, 300000);
  Start();
  Found();
  Frames(3);
  Lost();
  Found();
  Frames(3);
  EXPECT_EQ(Heads(), 1u);
  loaders[0]->LoadGameObject();
  // Called with no frame in between, so the refusal cannot depend on the first load having made
  // progress.
  loaders[0]->LoadGameObject();
  ASSERT_TRUE(RunUntilShown());
  EXPECT_EQ(Gets(), 1u);
}

TEST_F(ContentLoaderTest, TheTargetLostDuringTheDownloadShowsTheContentOnlyWhenFoundAgain) {
  Publish(ContentBundle());
  Start();
  Found();
  Frames(2);
  Lost();
  // Succeeds although nothing is drawn: it waits for the loader to finish, not for the content to
  // be visible.
  ASSERT_TRUE(RunUntilShown());
  EXPECT_FALSE(ContentDrawn());
  Found();
  // No frame runs after Found, so finding the target has to show the loaded content by itself.
  EXPECT_TRUE(ContentDrawn());
}

TEST_F(ContentLoaderTest, TwoTargetsSharingABundleDownloadItOnce) {
  Publish(ContentBundle());
  // Both names become the key content/magazine/cover. The second target is found after the first
  // has finished, so this covers reuse of a loaded bundle, not two downloads racing.
  Start({"Cover", "COVER"});
  Found(0);
  ASSERT_TRUE(RunUntilShown(0));
  Found(1);
  ASSERT_TRUE(RunUntilShown(1));
  EXPECT_EQ(Gets(), 1u);
  EXPECT_EQ(loaders[1]->Reference(), loaders[0]->Reference());
  EXPECT_TRUE(ContentDrawn(1));
}

// What the server or the bundle does wrong, and what the loader's text says.
struct FailureCase {
  const char* name;
  platform::FakeWebResponse answer;
  const char* key;
  const char* text0;
  // Part of the expected log line; the download message, for one, is cut off before the reason.
  const char* logged;
};

class ContentLoaderFailureTest : public ContentLoaderWorld,
                                 public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ContentLoaderFailureTest, AFailedDownloadShowsItsMessageAndNoContent) {
  const FailureCase& c = GetParam();
  Publish(ContentBundle());
  // Set after Publish, so the manifest still lists the bundle and the failure comes from the
  // server's answer.
  web->SetResponse(BundleUrl(), c.answer);
  // Auto-loading: the download starts although the failing server tells no size.
  Start({"Cover"}, true);
  Found();
  Frames(20);
  EXPECT_EQ(Text().key, c.key);
  EXPECT_EQ(Text().text0, c.text0);
  EXPECT_TRUE(Text().gameObject().activeSelf());
  EXPECT_TRUE(Logged(c.logged));
  EXPECT_FALSE(loaders[0]->GetContent());
  EXPECT_FALSE(loaders[0]->ContentLoaded());
}

// The first two fail in transfer and share a message key, with the status line or the connection
// error as its text. In the third the transfer succeeds but the body is no bundle, which has a
// message of its own.
INSTANTIATE_TEST_SUITE_P(
    Failures, ContentLoaderFailureTest,
    ::testing::Values(
        FailureCase{
            "NotFound",
            {.status = 404, .body = "gone"},
            "error_download_scene_assetbundle",
            "HTTP/1.1 404 Not Found",
            "Encountered an error while downloading SceneAssetBundle (content/magazine/cover: "},
        FailureCase{"Refused",
                    {.error = "Connection refused"},
                    "error_download_scene_assetbundle",
                    "Connection refused",
                    "Connection refused"},
        FailureCase{"NoBundle",
                    {.body = "not a bundle"},
                    "file_error_clean_cache",
                    "",
                    "Download Handler has null asset bundle."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentLoaderTest, AFailedDownloadIsRetriedByTheNextLoaderOfTheTarget) {
  Publish(ContentBundle());
  web->SetResponse(BundleUrl(), {.status = 500, .body = "busy"});
  Start({"Cover"}, true);
  Found();
  Frames(20);
  EXPECT_EQ(Text().key, "error_download_scene_assetbundle");
  // Brings back the good answer but also adds a manifest entry, so the list is cut to one again on
  // the next line.
  Publish(ContentBundle());
  manifestEntries.resize(1);
  Start();
  Found();
  ASSERT_TRUE(RunUntilShown());
  // The failed attempt counts as one; it must leave nothing in the cache that would keep the
  // second from going out.
  EXPECT_EQ(Gets(), 2u);
}

// A content video that was tried and cannot play.
class BrokenContentVideo : public engine::Component, public ContentVideo {
 public:
  BrokenContentVideo() : Component(false) {}
  // Never prepared, so a loader that waited for preparation alone would not finish; HasFailed is
  // what releases it.
  bool IsPrepared() const override { return false; }
  bool HasFailed() const override { return true; }
};

TEST_F(ContentLoaderTest, AVideoThatCannotPlayLeavesTheRestOfTheContentShownAndAnError) {
  // The template names its components by text, so the type must be registered before the bundle is
  // loaded.
  engine::TypeRegistry::Instance().Register<BrokenContentVideo>("BrokenContentVideo");
  // The mesh components sit on the same object as the broken video, so there is something to draw
  // without it.
  std::string json = R"({"name": "Content", "children": [{"name": "Video",
      "components": [{"type": "BrokenContentVideo"}, {"type": "MeshFilter"}, {"type": "MeshRenderer"}]}]})";
  const bundles::BundleEntry entry{
      "Content", bundles::BundleObjectKind::Template, {json.begin(), json.end()}};
  auto bundle = bundles::EncodeBundle(std::span(&entry, 1));
  ASSERT_TRUE(bundle) << bundle.Error();
  Publish(bundle.Value());
  Start();
  Found();
  ASSERT_TRUE(RunUntilShown());
  EXPECT_TRUE(ContentDrawn());
  EXPECT_TRUE(loaders[0]->ContentLoaded());
  EXPECT_TRUE(
      Logged("The video of content/magazine/cover cannot play; the rest of its content is "
             "shown without it"));
}

// Unlike a video that fails, a missing one stops the load: the content object exists but is
// neither drawn nor reported as loaded.
TEST_F(ContentLoaderTest, ABundleWithoutAVideoKeepsItsContentHidden) {
  Publish(ContentBundle(false));
  Start();
  Found();
  Frames(20);
  EXPECT_TRUE(Logged("VideoController component should not be null in asset bundle."));
  ASSERT_TRUE(loaders[0]->GetContent());
  EXPECT_FALSE(ContentDrawn());
  EXPECT_FALSE(loaders[0]->ContentLoaded());
}

// Other layers and scene events reach the loader by name only (the media waits for
// doneAnimating): each state field reads through the registry as it stands.
TEST_F(ContentLoaderTest, TheLoadersStateReadsByNameThroughTheRegistry) {
  Publish(ContentBundle());
  Start();
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("ContentLoader");
  ASSERT_TRUE(type);
  auto read = [&](const char* name) {
    const engine::FieldInfo* field = type->FindField(name);
    // Needed because a missing field reads as false, which is just what the first loop expects;
    // without this check a renamed field would pass there.
    EXPECT_TRUE(field) << name;
    if (!field) return false;
    const engine::FieldValue value = field->Get(*loaders[0]);
    const bool* flag = value.As<bool>();
    EXPECT_TRUE(flag) << name << " is no bool";
    return flag && *flag;
  };
  for (const char* name : {"doneAnimating", "doneMoving", "ContentLoaded"})
    EXPECT_FALSE(read(name)) << name;
  Found();
  ASSERT_TRUE(RunUntilShown());
  for (const char* name : {"doneAnimating", "doneMoving", "ContentLoaded"})
    EXPECT_TRUE(read(name)) << name;
  // Looked up but not called: scene events need both operations to be found under these names.
  EXPECT_TRUE(type->FindOperation("LoadGameObject"));
  EXPECT_TRUE(type->FindOperation("UpdateProgress"));
}

// Sixty frames of 1/60 s fall a hair short of a second in binary; the glide still ends with its
// 240th frame, not one later.
TEST_F(ContentLoaderTest, TheGlideLastsFourSecondsOfFramesAtSixtyFramesASecond) {
  Publish(ContentBundle());
  Start();
  Found();
  constexpr double kStep = 1.0 / 60;
  // Counting starts once the content exists, so the frames spent on the download are not taken for
  // part of the glide.
  ASSERT_TRUE(engine->RunUntil([&] { return loaders[0]->GetContent() != nullptr; }, 100, kStep));
  int frames = 0;
  // The bound ends the loop if the glide never finishes; the count of 300 then fails the check
  // instead of hanging the test.
  while (!loaders[0]->doneMoving && frames < 300) {
    engine->Tick(kStep);
    ++frames;
  }
  EXPECT_EQ(frames, 240);
}

// The size request asks the server the bundle was registered from; the download asks the current
// one.
TEST_F(ContentLoaderTest, AfterTheServerMovedTheSizeRequestGoesToTheStoredRootTheDownloadToTheNew) {
  constexpr const char* kMoved = "http://moved.test";
  const std::vector<std::uint8_t> bundle = ContentBundle();
  // Large enough to wait for the tap, so the first start makes its size request and registers the
  // server without downloading.
  Publish(bundle, kKey, 300000);
  Start();
  Found();
  Frames(3);
  ASSERT_EQ(Heads(), 1u);
  const std::string movedUrl = SceneUtilities::BuildAssetBundlesUri(kMoved, kKey);
  web->SetResponse(movedUrl, {.body = std::string(bundle.begin(), bundle.end())});
  Start();
  // Changed before the target is found, so the loader decides with a current server that differs
  // from the stored one.
  AssetBundleManager::serverPath = kMoved;
  Found();
  Frames(3);
  loaders[0]->LoadGameObject();
  ASSERT_TRUE(RunUntilShown());
  EXPECT_EQ(Heads(), 2u) << "both size requests went to the stored root";
  // Gets looks at the old address, so zero here means that nothing was downloaded from there.
  EXPECT_EQ(Gets(), 0u);
  // Counts requests to the new address whatever their kind: exactly one leaves room for the
  // download and none for a size request.
  EXPECT_EQ(std::ranges::count_if(
                web->requests(),
                [&](const platform::WebRequestInfo& info) { return info.url == movedUrl; }),
            1);
}

TEST_F(ContentLoaderTest, UpdateProgressFillsTheCircle) {
  Start();
  auto& circle = *loaders[0]->gameObject().AddComponent<engine::Image>();
  loaders[0]->loadingCircle = &circle;
  // Called directly with no load under way: the fraction goes to the circle unchanged, 0.4 filling
  // four tenths of it.
  loaders[0]->UpdateProgress(0.4f);
  EXPECT_FLOAT_EQ(circle.fillAmount(), 0.4f);
}

}  // namespace
}  // namespace loader_test
