/*
 * Checks that a versioned download either ends whole in the bundle cache or leaves nothing there.
 * A loopback server serves one bundle file, and an engine with the curl web service fetches it
 * through AssetBundles. The same address and version is requested under three faults and once more
 * without any.
 */
#include <gtest/gtest.h>

#include "backends/web/curl_web_service.h"
#include "bundle_test_files.h"
#include "content_store/bundles/asset_bundles.h"
#include "platform/storage/file_system.h"
#include "support/temporary_folder.h"
#include "support/test_web_server.h"

namespace bundles {
namespace {

using namespace test_files;

// Downloads over a real loopback connection, where a transfer can break halfway.
class BundleDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::CreateFolder(serverRoot / "Android/AssetBundles/content/magazine"));
    ASSERT_TRUE(
        platform::WriteFileBytes(serverRoot / "Android/AssetBundles/content/magazine/cover", file));
  }

  // A failed download also counts as done, so callers look at bundle() and error() afterwards. The
  // 1 ms sleep gives the transfer real time to move on between checks.
  std::shared_ptr<BundleRequest> Cached(VersionHash version) {
    auto request = bundles.RequestCached(server.url(kPath), version);
    EXPECT_TRUE(engine.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return request->isDone();
        },
        20000));
    return request;
  }

  static constexpr std::string_view kPath = "/Android/AssetBundles/content/magazine/cover";
  const Bytes file = Bundle({{"clip.mp4", BundleObjectKind::Video, Bytes(200000, 0x33)}});
  // Order matters: the server needs its root folder, and the engine is handed a pointer to web, so
  // both are built first and destroyed later.
  testing_support::TemporaryFolder serverRoot;
  testing_support::TemporaryFolder data;
  testing_support::TestWebServer server{serverRoot.path()};
  platform::CurlWebService web;
  engine::Engine engine{{.web = &web, .persistentDataPath = data.path()}};
  AssetBundles& bundles = engine.system<AssetBundles>();
};

TEST_F(BundleDownloadTest, AConnectionThatBreaksStoresNothing) {
  const VersionHash version(7, 7);
  for (const auto& fault : {testing_support::Fault::CutAfter(50000), testing_support::Fault::Drop(),
                            testing_support::Fault::Status(404)}) {
    server.SetFault(std::string(kPath), fault);
    auto broken = Cached(version);
    EXPECT_EQ(broken->bundle(), nullptr);
    EXPECT_FALSE(broken->error().empty());
    EXPECT_FALSE(bundles.IsVersionCached("content/magazine/cover", version));
    // With an error_code, a cache folder that does not exist gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(bundles.cache().folder(), ec))
      EXPECT_FALSE(entry.is_regular_file()) << "left behind: " << entry.path();
  }
  server.ClearFault(kPath);
  auto whole = Cached(version);
  ASSERT_NE(whole->bundle(), nullptr) << whole->error() << whole->loadError();
  EXPECT_TRUE(bundles.IsVersionCached("content/magazine/cover", version));
  // Three failures and one success make 3 + 1 = 4, so no request was repeated or answered from the
  // cache.
  EXPECT_EQ(server.RequestCount(kPath), 4u);
}

}  // namespace
}  // namespace bundles
