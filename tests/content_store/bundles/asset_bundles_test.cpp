/*
 * Checks how content bundles are downloaded, kept in a cache by key and version, and reported when
 * something goes wrong. A test scripts the fake web service, makes a request and lets Finish run
 * engine frames until it is done. Request counts then show whether the network was used, and the
 * cache folder shows what was stored. Failures come in two kinds: error() for a transfer that
 * failed or could not begin, loadError() for bytes that were obtained but are no usable bundle.
 */
#include "content_store/bundles/asset_bundles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "backends/codec/opencv_image_codec.h"
#include "bundle_test_files.h"
#include "content_store/bundles/bundle_address.h"
#include "platform/checksum.h"
#include "platform/storage/file_system.h"
#include "support/fake_web_service.h"
#include "support/temporary_folder.h"

namespace bundles {
namespace {

using namespace test_files;

// Equals the end of kAddress after "AssetBundles/". Requests go by address and cache queries by
// key, so the two constants must agree.
constexpr std::string_view kKey = "content/magazine/cover";
const std::string kAddress = "http://127.0.0.1:9/Android/AssetBundles/content/magazine/cover";
// The two versions only have to differ from each other and from the default VersionHash, which
// RequestCached refuses.
const VersionHash kFirst(0x1111, 0x1);
const VersionHash kSecond(0x2222, 0x2);

class AssetBundlesTest : public ::testing::Test {
 protected:
  // Expects the request to be pending when it is handed over, so requests that fail at once must
  // not come through here. After 100 frames the test is marked as failed, but the request is still
  // returned.
  std::shared_ptr<BundleRequest> Finish(std::shared_ptr<BundleRequest> request) {
    EXPECT_FALSE(request->isDone()) << "a request finishes on a later frame";
    EXPECT_TRUE(engine.RunUntil([&] { return request->isDone(); }, 100));
    return request;
  }
  // A checksum of zero turns the check off.
  std::shared_ptr<BundleRequest> Cached(VersionHash version, std::uint32_t checksum = 0) {
    return Finish(bundles.RequestCached(kAddress, version, checksum));
  }
  // Replaces the earlier answer for the same address and leaves the cache untouched.
  void Serve(const Bytes& bytes) { web.SetResponse(kAddress, {.body = AsString(bytes)}); }
  // Every file under the cache folder, as paths relative to it.
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> files;
    // With an error code, a cache folder that does not exist gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(bundles.cache().folder(), ec))
      if (entry.is_regular_file())
        files.push_back(std::filesystem::relative(entry.path(), bundles.cache().folder()));
    // Directory order is unspecified, so two listings can be compared only once sorted.
    std::ranges::sort(files);
    return files;
  }
  // Failures come back as text too, so a failed comparison prints the reason instead of crashing
  // on a null bundle.
  static std::string NotesOf(const BundleRequest& request) {
    if (!request.bundle()) return "(no bundle)";
    auto notes = request.bundle()->LoadAsset("notes");
    return notes ? ObjectAs<TextAsset>(notes.Value())->text : notes.Error();
  }

  // The order matters: the engine is built from the folder's path and a pointer to the web
  // service, and `bundles` refers into the engine.
  testing_support::TemporaryFolder folder;
  platform::FakeWebService web;
  engine::Engine engine{{.web = &web, .persistentDataPath = folder.path()}};
  AssetBundles& bundles = engine.system<AssetBundles>();
};

TEST_F(AssetBundlesTest, AMissDownloadsOnceAndAHitNeedsNoNetwork) {
  Serve(TextBundle("first"));
  EXPECT_FALSE(bundles.IsVersionCached(kKey, kFirst));

  auto miss = Cached(kFirst);
  EXPECT_TRUE(miss->error().empty()) << miss->error();
  EXPECT_EQ(NotesOf(*miss), "first");
  EXPECT_FALSE(miss->fromCache());
  EXPECT_EQ(web.RequestCount(kAddress), 1u);
  EXPECT_TRUE(bundles.IsVersionCached(kKey, kFirst));

  // From here on a download would fail, so the second request can succeed only from the cache.
  web.SetResponse(kAddress, {.error = "Could not connect to server"});
  auto hit = Cached(kFirst);
  EXPECT_TRUE(hit->error().empty()) << hit->error();
  EXPECT_EQ(NotesOf(*hit), "first");
  EXPECT_TRUE(hit->fromCache());
  EXPECT_EQ(web.RequestCount(kAddress), 1u);
  EXPECT_FLOAT_EQ(hit->progress(), 1.0f);
}

TEST_F(AssetBundlesTest, TheCacheKnowsABundleByItsKeyNotByItsServer) {
  Serve(TextBundle("first"));
  ASSERT_TRUE(Cached(kFirst)->bundle());
  // The same key on a moved server comes from the cache.
  auto moved = Finish(bundles.RequestCached(
      "https://elsewhere.example/new/Android/AssetBundles/content/magazine/cover", kFirst));
  EXPECT_TRUE(moved->fromCache());
  EXPECT_EQ(NotesOf(*moved), "first");
  // Counts requests to all addresses, so a download from the moved server would make it 2.
  EXPECT_EQ(web.requests().size(), 1u);
}

TEST_F(AssetBundlesTest, ANewVersionIsDownloadedAndKeptBesideTheOld) {
  Serve(TextBundle("first"));
  ASSERT_TRUE(Cached(kFirst)->bundle());
  // The address stays the same; only the version passed with the request makes the next one a
  // miss.
  Serve(TextBundle("second"));

  auto updated = Cached(kSecond);
  EXPECT_EQ(NotesOf(*updated), "second");
  EXPECT_EQ(web.RequestCount(kAddress), 2u);
  EXPECT_TRUE(bundles.IsVersionCached(kKey, kSecond));
  EXPECT_TRUE(bundles.IsVersionCached(kKey, kFirst));
  // The server now sends "second", so reading "first" proves that the old entry was kept and used.
  EXPECT_EQ(NotesOf(*Cached(kFirst)), "first");
  EXPECT_EQ(web.RequestCount(kAddress), 2u);
}

TEST_F(AssetBundlesTest, ABrokenDownloadLeavesTheCacheAsItWas) {
  Serve(TextBundle("first"));
  ASSERT_TRUE(Cached(kFirst)->bundle());
  // Taken while only the first version is stored; any file a failed download left behind would
  // show up as a difference.
  const auto before = CacheFiles();
  const Bytes second = TextBundle("second");

  struct Case {
    const char* what;
    platform::FakeWebResponse response;
    // True when error() must be filled and loadError() empty, false for the reverse.
    bool transferError;
  };
  const std::vector<Case> cases = {
      {"transport failure", {.error = "Connection reset by peer"}, true},
      {"server error", {.status = 500, .body = "oops"}, true},
      {"truncated body", {.body = AsString(Bytes(second.begin(), second.end() - 7))}, false},
      {"garbled body",
       {.body =
            [&] {
              // Works on a copy, since `second` is const. Flipping bits in the middle keeps the
              // length, so this case is not just another truncation.
              auto b = AsString(second);
              b[b.size() / 2] ^= 0x55;
              return b;
            }()},
       false},
      {"an error page", {.body = "<html>maintenance</html>"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    web.SetResponse(kAddress, c.response);
    auto broken = Cached(kSecond);
    EXPECT_EQ(broken->bundle(), nullptr);
    // Both checks compare a condition with the flag. For the 500 answer error() is filled and
    // loadError() is empty, so both sides are true; for the HTML page both sides are false.
    EXPECT_EQ(!broken->error().empty(), c.transferError) << broken->error();
    EXPECT_EQ(broken->loadError().empty(), c.transferError) << broken->loadError();
    EXPECT_FALSE(bundles.IsVersionCached(kKey, kSecond));
    // Compares file names only; that the first version's content survived is checked after the
    // loop.
    EXPECT_EQ(CacheFiles(), before);
  }
  EXPECT_EQ(NotesOf(*Cached(kFirst)), "first");
}

TEST_F(AssetBundlesTest, AChecksumOtherThanZeroIsChecked) {
  const Bytes file = TextBundle("first");
  Serve(file);
  // Flipping one bit gives a value that differs from the file's real checksum, whatever that is.
  auto wrong = Cached(kFirst, platform::Crc32(file) ^ 1);
  EXPECT_EQ(wrong->bundle(), nullptr);
  EXPECT_NE(wrong->loadError().find("checksum"), std::string::npos) << wrong->loadError();
  EXPECT_FALSE(bundles.IsVersionCached(kKey, kFirst));

  // The rejected file was not stored, so this request downloads it again, now with the matching
  // checksum.
  EXPECT_EQ(NotesOf(*Cached(kFirst, platform::Crc32(file))), "first");
  EXPECT_TRUE(bundles.IsVersionCached(kKey, kFirst));
}

TEST_F(AssetBundlesTest, ClearingTheCacheForgetsEveryVersion) {
  Serve(TextBundle("first"));
  ASSERT_TRUE(Cached(kFirst)->bundle());
  // The server still sends the "first" bytes: the version comes from the caller, so the same file
  // is downloaded again and stored under a second version.
  ASSERT_TRUE(Cached(kSecond)->bundle());

  EXPECT_TRUE(bundles.ClearCache());
  EXPECT_FALSE(bundles.IsVersionCached(kKey, kFirst));
  EXPECT_FALSE(bundles.IsVersionCached(kKey, kSecond));
  EXPECT_TRUE(CacheFiles().empty());

  EXPECT_FALSE(Cached(kFirst)->fromCache());
  // Two downloads filled the cache and the third followed the clearing.
  EXPECT_EQ(web.RequestCount(kAddress), 3u);
}

TEST_F(AssetBundlesTest, ADamagedCacheEntryIsALoadErrorAndIsDropped) {
  Serve(TextBundle("first"));
  ASSERT_TRUE(Cached(kFirst)->bundle());
  const auto file = bundles.cache().VersionFile(kKey, kFirst);
  // Overwrites the stored file directly, without the cache being told.
  ASSERT_TRUE(platform::WriteTextFile(file, "garbage"));

  auto damaged = Cached(kFirst);
  EXPECT_EQ(damaged->bundle(), nullptr);
  // Nothing was transferred, so the damage shows only in loadError().
  EXPECT_TRUE(damaged->error().empty());
  EXPECT_NE(damaged->loadError().find("not a content bundle"), std::string::npos)
      << damaged->loadError();
  EXPECT_FALSE(bundles.IsVersionCached(kKey, kFirst));

  EXPECT_EQ(NotesOf(*Cached(kFirst)), "first");
  // One download filled the cache and one followed the drop; the damaged read itself made no
  // request.
  EXPECT_EQ(web.RequestCount(kAddress), 2u);
}

TEST_F(AssetBundlesTest, ARequestWithoutTheCacheAlwaysDownloadsAndStoresNothing) {
  const std::string manifestAddress = "http://127.0.0.1:9/Android/AssetBundles/AssetBundles";
  const AssetBundleManifest manifest({{"content/a/b", kFirst}, {"content/a/c", kSecond}});
  web.SetResponse(
      manifestAddress,
      {.body = AsString(Bundle({{std::string(AssetBundleManifest::kObjectName),
                                 BundleObjectKind::Manifest, TextBytes(manifest.ToJson())}}))});
  // Runs twice because a stored copy would show only on the second round, as a request count of 1
  // instead of 2.
  for (int i = 0; i < 2; ++i) {
    auto request = Finish(bundles.Request(manifestAddress));
    // Stops the test here on failure, as the next line dereferences the bundle.
    ASSERT_NE(request->bundle(), nullptr) << request->error() << request->loadError();
    auto object = request->bundle()->LoadAsset(AssetBundleManifest::kObjectName);
    ASSERT_TRUE(object) << object.Error();
    auto loaded = ObjectAs<AssetBundleManifest>(object.Value());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetAllAssetBundles(),
              (std::vector<std::string>{"content/a/b", "content/a/c"}));
    EXPECT_EQ(loaded->GetAssetBundleHash("content/a/c"), kSecond);
  }
  EXPECT_EQ(web.RequestCount(manifestAddress), 2u);
  EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(AssetBundlesTest, ATruncatedOrGarbledBundleIsALoadError) {
  // The text has to be long enough for the encoded bundle to exceed 40 bytes, because the loop
  // below cuts it there.
  const Bytes whole = TextBundle("a text long enough to be cut and garbled");
  Bytes garbled = whole;
  // Changes a single bit near the end, so the length and the beginning remain those of a valid
  // bundle.
  garbled[garbled.size() - 3] ^= 0x01;
  for (const Bytes& body : {Bytes(whole.begin(), whole.begin() + 40), garbled}) {
    web.SetResponse(kAddress, {.body = AsString(body)});
    auto request = Finish(bundles.Request(kAddress));
    EXPECT_EQ(request->bundle(), nullptr);
    EXPECT_TRUE(request->error().empty()) << request->error();
    EXPECT_NE(request->loadError().find("damaged or truncated"), std::string::npos)
        << request->loadError();
  }
  // A bundle that failed to load must not be listed as loaded.
  EXPECT_TRUE(bundles.GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundlesTest, RequestsThatCannotBeMadeFailAtOnce) {
  // The error is read straight after the call, without running a frame, which is why Finish is not
  // used in this test.
  EXPECT_NE(bundles.RequestCached(kAddress, VersionHash())->error(), "");
  // Has neither a web service nor a storage path, so both kinds of request must fail with an
  // error.
  engine::Engine withoutServices;
  auto& bare = withoutServices.system<AssetBundles>();
  EXPECT_NE(bare.RequestCached(kAddress, kFirst)->error(), "");
  EXPECT_NE(bare.Request(kAddress)->error(), "");
  EXPECT_FALSE(bare.IsVersionCached(kKey, kFirst));
  EXPECT_TRUE(web.requests().empty());
}

TEST_F(AssetBundlesTest, AProgressIsReportedWhileTheDownloadRuns) {
  // The delay spreads the download over several frames, so that values between 0 and 1 can be
  // seen.
  web.SetResponse(kAddress, {.body = AsString(TextBundle("first")), .delayPolls = 4});
  auto request = bundles.RequestCached(kAddress, kFirst);
  std::vector<float> seen;
  // The limit of 20 frames ends the loop if the request never finishes; the ASSERT below then
  // reports it.
  while (!request->isDone() && seen.size() < 20) {
    engine.Tick(1.0 / 60);
    seen.push_back(request->progress());
  }
  ASSERT_TRUE(request->isDone());
  // At least three samples are expected, so that the last but one, read below, comes from the
  // running download.
  EXPECT_GT(seen.size(), 2u);
  EXPECT_TRUE(std::ranges::is_sorted(seen));
  // This sample is from the frame before the request finished, so it must lie strictly between 0
  // and 1.
  EXPECT_GT(seen[seen.size() - 2], 0.0f);
  EXPECT_LT(seen[seen.size() - 2], 1.0f);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

}  // namespace
}  // namespace bundles
