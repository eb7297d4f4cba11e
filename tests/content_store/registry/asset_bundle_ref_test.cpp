/*
 * Tests a bundle reference against the stored entries, the engine's bundle cache and the server
 * that knows a bundle's size. A reference made from a key reads its stored entry; one made from
 * information writes nothing until UpdatePlayerPrefs or a successful GetFileSize does.
 * CheckForLatestVersion needs a stored hash before it asks the cache. GetFileSize is a routine
 * that an engine must run, and a failed request leaves the former size in place. The fixtures add
 * a filled cache, scripted answers or a real loopback server to RegistryWorld.
 */
#include "content_store/registry/asset_bundle_ref.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backends/web/curl_web_service.h"
#include "content_store/bundles/asset_bundles.h"
#include "content_store/bundles/bundle_test_files.h"
#include "content_store/records/routine_runner.h"
#include "platform/storage/file_system.h"
#include "registry_world.h"
#include "support/test_web_server.h"

namespace registry_test {
namespace {

using platform::LogLevel;

constexpr const char* kKey = "content/magazine/cover";
// Only this version is ever put into the cache; the other one serves as a version that was never
// fetched.
const bundles::VersionHash kCachedVersion(0xabc, 0x1);
const bundles::VersionHash kOtherVersion(0xdef, 0x2);

using BundleReference = RegistryWorld;

TEST_F(BundleReference, MadeFromAKeyItReadsTheStoredInformation) {
  Put(kKey, Bundle(kKey));
  // The blank and the '!' are outside the Base64 alphabet, so decoding must fail. The reference
  // then looks like one without an entry, and only the logged error tells the two apart.
  store.SetString("content/magazine/garbled", "not Base64!");

  AssetBundleRef stored(kKey);
  AssetBundleRef missing("content/magazine/missing");
  AssetBundleRef garbled("content/magazine/garbled");

  EXPECT_EQ(stored.infoStatus, InfoStatus::Loaded_Locally);
  ASSERT_TRUE(stored.bundleInfo.has_value());
  EXPECT_EQ(AsJson(*stored.bundleInfo), AsJson(Bundle(kKey)));
  EXPECT_EQ(missing.infoStatus, InfoStatus::No_Local_Info);
  EXPECT_FALSE(missing.bundleInfo.has_value());
  EXPECT_EQ(garbled.infoStatus, InfoStatus::No_Local_Info);
  EXPECT_FALSE(garbled.bundleInfo.has_value());
  EXPECT_TRUE(log->Contains(LogLevel::Error,
                            "Stored entry content/magazine/garbled could not be decoded: "));
  // The key is kept even though nothing was found under it, so the reference can still say which
  // bundle it means.
  EXPECT_EQ(missing.bundleKey, "content/magazine/missing");
  EXPECT_FALSE(missing.cachedInfo.locallyAvailable);
  EXPECT_EQ(missing.cachedInfo.assetBundle, nullptr);
}

TEST_F(BundleReference, MadeFromInformationItIsKeyedByTheBundlePathAndStoresNothing) {
  AssetBundleRef reference(Bundle(kKey));
  EXPECT_EQ(reference.bundleKey, kKey);
  // The status separates information that was handed in from information read out of the store,
  // which gives Loaded_Locally.
  EXPECT_EQ(reference.infoStatus, InfoStatus::Not_Loaded);
  EXPECT_FALSE(store.HasKey(kKey));

  reference.UpdatePlayerPrefs();
  EXPECT_EQ(AsJson(*Stored<SerializedBundleInfo>(kKey)), AsJson(Bundle(kKey)));
}

TEST_F(BundleReference, StoringWithoutInformationIsAnError) {
  AssetBundleRef reference(kKey);
  // Nothing is stored under the key, so the reference holds no information. The call must not
  // write an empty entry, which would later be read as a real one.
  reference.UpdatePlayerPrefs();
  EXPECT_FALSE(store.HasKey(kKey));
  EXPECT_TRUE(log->Contains(
      LogLevel::Error, std::string("AssetBundleRef ") + kKey + " has no information to store"));
}

TEST_F(BundleReference, NewInformationIsTakenOnlyForAnotherBundlePath) {
  AssetBundleRef reference(Bundle(kKey, "11111111111111111111111111111111"));

  // Only the bundle path decides. A different hash for the same path is refused, and the old hash
  // and the status both stay as they were.
  EXPECT_FALSE(
      reference.UpdateSerializableBundleInfo(Bundle(kKey, "22222222222222222222222222222222")));
  EXPECT_EQ(reference.bundleInfo->assetBundleHash, "11111111111111111111111111111111");
  EXPECT_EQ(reference.infoStatus, InfoStatus::Not_Loaded);

  // Another path replaces the information and the key together, so bundleKey keeps matching
  // pathToBundle, and the status becomes Needs_Update.
  EXPECT_TRUE(reference.UpdateSerializableBundleInfo(Bundle("content/magazine/back")));
  EXPECT_EQ(reference.bundleKey, "content/magazine/back");
  EXPECT_EQ(reference.bundleInfo->pathToBundle, "content/magazine/back");
  EXPECT_EQ(reference.infoStatus, InfoStatus::Needs_Update);

  // Without any information there is no path to compare, so the new one is accepted and the key
  // moves from content/none to that of the bundle.
  AssetBundleRef empty("content/none");
  EXPECT_TRUE(empty.UpdateSerializableBundleInfo(Bundle(kKey)));
  EXPECT_EQ(empty.bundleKey, kKey);
}

// The bundle cache, filled the way a content download fills it.
class CacheCheck : public RegistryWorld {
 protected:
  // Fetches one bundle under kCachedVersion from the scripted service. The answer has to be in
  // place before the request is made, and the log is emptied at the end so that the tests see
  // their own lines only.
  CacheCheck() {
    AssetBundleManager::serverPath = "http://127.0.0.1:9/content-root";
    const std::string address =
        SceneUtilities::BuildAssetBundlesUri(AssetBundleManager::serverPath, kKey);
    web.SetResponse(
        address, {.body = bundles::test_files::AsString(bundles::test_files::TextBundle("cover"))});
    auto request = engine->system<bundles::AssetBundles>().RequestCached(address, kCachedVersion);
    // EXPECT is used because GoogleTest's ASSERT macros contain a return statement that does not
    // compile in a constructor.
    EXPECT_TRUE(engine->RunUntil([&] { return request->isDone(); }, 100));
    EXPECT_NE(request->bundle(), nullptr) << request->error() << request->loadError();
    log->Clear();
  }

  const bundles::AssetBundles& bundles() const { return engine->system<bundles::AssetBundles>(); }
};

TEST_F(CacheCheck, TheCacheIsAskedForTheVersionPassedIn) {
  // The stored hash is deliberately not the one in the cache. The first check still succeeds and
  // the second fails although its argument equals the stored hash, so the argument is what gets
  // looked up.
  AssetBundleRef reference(Bundle(kKey, kOtherVersion.ToString()));
  EXPECT_EQ(reference.CacheName(), kKey);

  EXPECT_TRUE(reference.CheckForLatestVersion(bundles(), kCachedVersion));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "Checking listed hash: " + kCachedVersion.ToString() +
                                                " for " + kKey + " against cached versions."));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "Listed hash is in Cache."));

  EXPECT_FALSE(reference.CheckForLatestVersion(bundles(), kOtherVersion));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "Listed hash is not found."));
}

TEST_F(CacheCheck, WithoutADebugFlagTheCheckWritesNoLogLines) {
  SceneUtilities::debugEnabled = false;
  AssetBundleRef reference(Bundle(kKey, kCachedVersion.ToString()));
  AssetBundleRef noHash(Bundle(kKey, ""));
  EXPECT_TRUE(reference.CheckForLatestVersion(bundles(), kCachedVersion));
  EXPECT_FALSE(reference.CheckForLatestVersion(bundles(), kOtherVersion));
  // The early answer for a missing hash has a log line of its own, which must stay silent too.
  EXPECT_FALSE(noHash.CheckForLatestVersion(bundles(), kCachedVersion));
  EXPECT_TRUE(log->Records().empty());
}

TEST_F(CacheCheck, ABundleOfAnotherKeyIsNotFound) {
  // The hash is the cached one and only the key differs, so a match on the hash alone would
  // wrongly succeed here.
  AssetBundleRef reference(Bundle("content/magazine/back", kCachedVersion.ToString()));
  EXPECT_FALSE(reference.CheckForLatestVersion(bundles(), kCachedVersion));
}

TEST_F(CacheCheck, WithoutAStoredHashTheAnswerIsNoWithoutAskingTheCache) {
  // Two ways to have no hash: information whose hash is empty, and no information at all because
  // nothing is stored under the key.
  AssetBundleRef noHash(Bundle(kKey, ""));
  AssetBundleRef noInfo(kKey);
  EXPECT_FALSE(noHash.CheckForLatestVersion(bundles(), kCachedVersion));
  EXPECT_FALSE(noInfo.CheckForLatestVersion(bundles(), kCachedVersion));
  // Each fails on any other Info line. The "Checking listed hash" line that goes with a look into
  // the cache would therefore be noticed.
  EXPECT_THAT(log->Messages(LogLevel::Info), ::testing::Each("No hash found in local info."));
}

// The size request, answered by the scripted web service.
class FileSize : public RegistryWorld {
 protected:
  // Differs from the root stored in the information, so the address of a request tells which of
  // the two was used.
  FileSize() { AssetBundleManager::serverPath = "http://127.0.0.1:9/current-root"; }

  std::string SizeAddress() const { return SceneUtilities::BuildAssetBundlesUri(kServer, kKey); }
  // The runner lives only for this call, and the reference is the caller's, so it stays alive
  // while the routine works on it. False means that the routine was still running after 100
  // frames.
  bool Run(AssetBundleRef& reference) {
    records_test::RoutineRunner runner(*engine);
    return runner.RunToEnd(reference.GetFileSize(webService), 100);
  }
  AssetBundleRef Reference() const {
    SerializedBundleInfo info = Bundle(kKey);
    info.pathToServer = kServer;
    // A size that no scripted answer gives, so finding 77 afterwards proves that the old value was
    // kept.
    info.fileSize = 77;
    return AssetBundleRef(info);
  }

  static constexpr const char* kServer = "http://127.0.0.1:9/stored-root";
};

TEST_F(FileSize, TheSizeIsAskedOfTheStoredServerAndStored) {
  web.SetResponse(SizeAddress(), {.headers = {{"Content-Length", "300000"}}});
  AssetBundleRef reference = Reference();

  ASSERT_TRUE(Run(reference));

  ASSERT_EQ(web.requests().size(), 1u);
  // A HEAD request brings the headers without the body, so the size is learned without downloading
  // the bundle.
  EXPECT_EQ(web.requests()[0].kind, platform::WebRequestKind::Head);
  EXPECT_EQ(web.requests()[0].url,
            "http://127.0.0.1:9/stored-root/Android/AssetBundles/content/magazine/cover");
  EXPECT_EQ(reference.bundleInfo->fileSize, 300000);
  // The routine writes the new size to the store itself; nothing in this test calls
  // UpdatePlayerPrefs.
  EXPECT_EQ(Stored<SerializedBundleInfo>(kKey)->fileSize, 300000);
  EXPECT_TRUE(log->Contains(LogLevel::Info, std::string("File size for ") + kKey + ": 300000"));
}

struct UnusableAnswer {
  // Also becomes the last part of the test's name, so it may hold only letters, digits and
  // underscores and must be unique in the list.
  const char* what;
  platform::FakeWebResponse response;
  const char* warning;
  // GoogleTest finds this by argument lookup and prints the short name in place of the struct's
  // raw bytes.
  friend void PrintTo(const UnusableAnswer& entry, std::ostream* out) { *out << entry.what; }
};

class FileSizeFailure : public FileSize, public ::testing::WithParamInterface<UnusableAnswer> {};

TEST_P(FileSizeFailure, EndsAndKeepsThePreviousSize) {
  web.SetResponse(SizeAddress(), GetParam().response);
  AssetBundleRef reference = Reference();

  // An unusable answer must still end the routine, or whatever waits for it would wait for good.
  ASSERT_TRUE(Run(reference)) << "the routine must end";

  EXPECT_EQ(reference.bundleInfo->fileSize, 77);
  // Reference() stores nothing, so an entry under the key could only come from the routine.
  EXPECT_FALSE(store.HasKey(kKey));
  EXPECT_TRUE(log->Contains(LogLevel::Warning,
                            std::string("No file size for ") + kKey + ": " + GetParam().warning))
      << GetParam().what;
}

// The first two rows fail in the request itself, and the warning repeats the status line or the
// transport error. In the others the header is unusable: the whole text has to be a number, so "12
// bytes" is not read as 12, and 99999999999 is refused although it consists of digits only. The
// rejected text is quoted in the warning, even when it is empty.
INSTANTIATE_TEST_SUITE_P(
    FileSize, FileSizeFailure,
    ::testing::Values(
        UnusableAnswer{"NotFound", {.status = 404, .body = "missing"}, "HTTP/1.1 404"},
        UnusableAnswer{
            "NoAnswer", {.error = "Could not connect to server"}, "Could not connect to server"},
        UnusableAnswer{"NotANumber",
                       {.headers = {{"Content-Length", "large"}}},
                       "the answer has no readable Content-Length (\"large\")"},
        UnusableAnswer{"Negative",
                       {.headers = {{"Content-Length", "-5"}}},
                       "the answer has no readable Content-Length"},
        UnusableAnswer{"TrailingText",
                       {.headers = {{"Content-Length", "12 bytes"}}},
                       "the answer has no readable Content-Length"},
        UnusableAnswer{"BeyondTheField",
                       {.headers = {{"Content-Length", "99999999999"}}},
                       "the answer has no readable Content-Length"},
        UnusableAnswer{"Empty",
                       {.headers = {{"Content-Length", ""}}},
                       "the answer has no readable Content-Length (\"\")"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FileSize, WithoutADebugFlagASuccessfulRequestWritesNoLogLine) {
  SceneUtilities::debugEnabled = false;
  web.SetResponse(SizeAddress(), {.headers = {{"Content-Length", "12"}}});
  AssetBundleRef reference = Reference();
  ASSERT_TRUE(Run(reference));
  EXPECT_EQ(reference.bundleInfo->fileSize, 12);
  EXPECT_TRUE(log->Records().empty());
}

TEST_F(FileSize, WithoutStoredInformationNothingIsAsked) {
  AssetBundleRef reference(kKey);
  ASSERT_TRUE(Run(reference));
  // There is no stored server to ask, so the routine ends with a warning and without falling back
  // on the class-wide address.
  EXPECT_TRUE(web.requests().empty());
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "it has no stored information"));
}

// The same against a real server on the loopback interface.
class FileSizeOverNetwork : public RegistryWorld {
 protected:
  FileSizeOverNetwork() {
    // The service is exchanged before the restart, so that the engine started here and the
    // reference's request both go through curl.
    webService = &curl;
    Restart();
  }
  // Members of a derived class are destroyed before those of its base. Without this the engine,
  // which belongs to the base, would outlive the curl service it was given.
  ~FileSizeOverNetwork() override { engine.reset(); }

  bool Run(AssetBundleRef& reference) {
    records_test::RoutineRunner runner(*engine);
    return runner.RunToEndOverNetwork(reference.GetFileSize(webService));
  }

  testing_support::TemporaryFolder served;
  // Declared after the folder, because members are initialised in declaration order and this one
  // needs the folder's path.
  testing_support::TestWebServer server{served.path()};
  platform::CurlWebService curl;
};

TEST_F(FileSizeOverNetwork, TheServersContentLengthBecomesTheSize) {
  const std::vector<std::uint8_t> body(256000, 7);
  // The place below the served folder must mirror the address that is built from the root and the
  // key. Only the length of the file matters, not its bytes.
  const std::filesystem::path file = served / "Android/AssetBundles" / kKey;
  ASSERT_TRUE(platform::CreateFolder(file.parent_path()));
  ASSERT_TRUE(platform::WriteFileBytes(file, body));
  AssetBundleRef reference(Bundle(kKey));
  reference.bundleInfo->pathToServer = server.url();

  ASSERT_TRUE(Run(reference));

  EXPECT_EQ(reference.bundleInfo->fileSize, 256000);
  EXPECT_EQ(Stored<SerializedBundleInfo>(kKey)->fileSize, 256000);
  EXPECT_EQ(server.RequestCount(std::string("/Android/AssetBundles/") + kKey, "HEAD"), 1u);
  // No GET may reach the server, which would mean that all 256000 bytes were transferred to learn
  // their number.
  EXPECT_EQ(server.RequestCount(std::string("/Android/AssetBundles/") + kKey, "GET"), 0u);
}

TEST_F(FileSizeOverNetwork, ADroppedConnectionEndsTheRoutine) {
  // The connection is cut without an answer, so there is neither a status nor a header to read.
  // The routine must still end, and the size stays at 5.
  server.SetFault(std::string("/Android/AssetBundles/") + kKey, testing_support::Fault::Drop());
  AssetBundleRef reference(Bundle(kKey));
  reference.bundleInfo->pathToServer = server.url();
  reference.bundleInfo->fileSize = 5;

  ASSERT_TRUE(Run(reference));

  EXPECT_EQ(reference.bundleInfo->fileSize, 5);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, std::string("No file size for ") + kKey));
}

}  // namespace
}  // namespace registry_test
