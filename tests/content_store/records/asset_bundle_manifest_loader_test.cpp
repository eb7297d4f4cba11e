/*
 * Checks that AssetBundleManifestLoader fetches the manifest bundle from a content server, takes
 * the manifest out of it and reports what went wrong otherwise. A test serves a file at the
 * manifest path or leaves it out, runs the loader's coroutine to its end and reads isLoaded, error
 * and GetManifest(). Bundles opened on the way are found in the engine's AssetBundles, where the
 * tests inspect or unload them. Several log lines are checked too, some with the static debug flag
 * turned on.
 */
#include "content_store/records/asset_bundle_manifest_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_server_world.h"
#include "content_store/bundles/asset_bundles.h"
#include "content_store/bundles/bundle_format.h"
#include "logged_line.h"

namespace Orvanta::SceneManagement {
namespace {

using bundles::BundleEntry;
using bundles::BundleObjectKind;

// The path is relative to the served folder. The last part is the manifest bundle itself, a file
// named like the folder it lies in.
constexpr const char* kManifestPath = "Android/AssetBundles/AssetBundles";

std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> BundleOf(std::vector<BundleEntry> entries) {
  auto file = bundles::EncodeBundle(entries);
  EXPECT_TRUE(file) << file.Error();
  return file ? file.Value() : std::vector<std::uint8_t>{};
}

class AssetBundleManifestLoaderTest : public records_test::ContentServerWorld {
 protected:
  // The two hashes differ, so a lookup that returned the wrong bundle's version would show.
  const bundles::AssetBundleManifest manifest{
      {{"content/magazine/cover", bundles::VersionHash(1, 2)},
       {"content/magazine/back", bundles::VersionHash(3, 4)}}};
};

TEST_F(AssetBundleManifestLoaderTest, TakesTheManifestOutOfTheFreshlyFetchedBundle) {
  Serve(
      kManifestPath,
      BundleOf({{"AssetBundleManifest", BundleObjectKind::Manifest, BytesOf(manifest.ToJson())}}));

  // Each round has a new loader but the same engine, so anything the first round leaves behind
  // there can affect the second.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    AssetBundleManifestLoader loader(engine.system<bundles::AssetBundles>());
    // The loader gets just the server's root address and adds the platform folder and the bundle's
    // name itself.
    ASSERT_TRUE(Run(loader.DownloadManifestCoroutine(server.url())));
    ASSERT_TRUE(loader.isLoaded) << loader.error;
    ASSERT_NE(loader.GetManifest(), nullptr);
    EXPECT_EQ(loader.GetManifest()->GetAllAssetBundles(),
              (std::vector<std::string>{"content/magazine/cover", "content/magazine/back"}));
    EXPECT_EQ(loader.GetManifest()->GetAssetBundleHash("content/magazine/back"),
              bundles::VersionHash(3, 4));
    // Loaded the first time, the manifest bundle has to go before it can be fetched again.
    engine.system<bundles::AssetBundles>().UnloadAllAssetBundles(false);
  }
  // Never answered from the bundle cache.
  EXPECT_EQ(server.RequestCount(std::string("/") + kManifestPath, "GET"), 2u);
}

// After a success the loader leaves the bundle open, so unloading it is up to the calling code.
TEST_F(AssetBundleManifestLoaderTest, TheManifestBundleStaysLoaded) {
  Serve(
      kManifestPath,
      BundleOf({{"AssetBundleManifest", BundleObjectKind::Manifest, BytesOf(manifest.ToJson())}}));
  AssetBundleManifestLoader loader(engine.system<bundles::AssetBundles>());
  ASSERT_TRUE(Run(loader.DownloadManifestCoroutine(server.url())));
  ASSERT_TRUE(loader.isLoaded) << loader.error;
  const auto loaded = engine.system<bundles::AssetBundles>().GetAllLoadedAssetBundles();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(loaded[0]->isLoaded());
}

TEST_F(AssetBundleManifestLoaderTest, ATransferErrorIsLoggedOnlyWithTheDebugFlag) {
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    // The flag is static and not part of the loader, so each round sets it. The log is cleared as
    // well, or a line from one round could count for the other.
    SceneUtilities::debugEnabled = debug;
    log->Clear();
    AssetBundleManifestLoader loader(engine.system<bundles::AssetBundles>());
    // Nothing is served here, so the server answers 404. Run tells only that the coroutine reached
    // its end, which it also does after a failed download.
    ASSERT_TRUE(Run(loader.DownloadManifestCoroutine(server.url())));
    EXPECT_FALSE(loader.isLoaded);
    EXPECT_EQ(loader.GetManifest(), nullptr);
    EXPECT_NE(loader.error.find("404"), std::string::npos) << loader.error;
    // The result is compared with the flag itself: the line must be there when debug is on and
    // missing when it is off. The error text is set either way.
    EXPECT_EQ(
        records_test::LoggedLine(
            *log, platform::LogLevel::Error,
            "Encountered an error while downloading AssetBundleManifest File: " + loader.error),
        debug);
  }
}

TEST_F(AssetBundleManifestLoaderTest, ADownloadWithoutAManifestIsAnError) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> served;
    const char* errorPart;
  };
  // The rows get further step by step: bytes that are no bundle, a bundle without the expected
  // object, and an object with the right name and JSON but stored as text. The stored kind
  // decides, not the content.
  const Case cases[] = {
      {"not a bundle", BytesOf("<html>maintenance</html>"), ""},
      {"no manifest object", BundleOf({{"readme", BundleObjectKind::Text, BytesOf("hi")}}),
       "AssetBundleManifest"},
      {"an object of another kind",
       BundleOf({{"AssetBundleManifest", BundleObjectKind::Text, BytesOf(manifest.ToJson())}}),
       "not a content manifest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(kManifestPath, c.served);
    log->Clear();
    AssetBundleManifestLoader loader(engine.system<bundles::AssetBundles>());
    ASSERT_TRUE(Run(loader.DownloadManifestCoroutine(server.url())));
    EXPECT_FALSE(loader.isLoaded);
    EXPECT_EQ(loader.GetManifest(), nullptr);
    ASSERT_FALSE(loader.error.empty());
    EXPECT_NE(loader.error.find(c.errorPart), std::string::npos) << loader.error;
    // This line is expected without the test turning on the debug flag, unlike the one for a
    // transfer error.
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                              "No AssetBundleManifest from " + server.url("/") + kManifestPath));
    // Nothing useless stays loaded.
    EXPECT_TRUE(engine.system<bundles::AssetBundles>().GetAllLoadedAssetBundles().empty());
  }
}

TEST_F(AssetBundleManifestLoaderTest, DiagnosticLinesNameTheAddress) {
  SceneUtilities::debugEnabled = true;
  Serve(
      kManifestPath,
      BundleOf({{"AssetBundleManifest", BundleObjectKind::Manifest, BytesOf(manifest.ToJson())}}));
  AssetBundleManifestLoader loader(engine.system<bundles::AssetBundles>());
  // This address already ends in /Android, and the expected path still has that folder once, so
  // the loader must not add it again.
  ASSERT_TRUE(Run(loader.DownloadManifestCoroutine(server.url() + "/Android")));
  ASSERT_TRUE(loader.isLoaded) << loader.error;
  using records_test::LoggedLine;
  EXPECT_TRUE(
      LoggedLine(*log, platform::LogLevel::Info,
                 "Asset Bundle Manifest Download Path: " + server.url("/") + kManifestPath));
  EXPECT_TRUE(LoggedLine(*log, platform::LogLevel::Info,
                         "Sending Web Download Request for AssetBundleManifest"));
  EXPECT_TRUE(LoggedLine(*log, platform::LogLevel::Info, "Successfully downloaded manifest."));
}

}  // namespace
}  // namespace Orvanta::SceneManagement
