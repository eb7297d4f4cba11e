#include "app/content_tools/content_server.h"

#include <gtest/gtest.h>

#include "backends/web/curl_web_service.h"
#include "platform/storage/file_system.h"
#include "support/temporary_folder.h"

namespace app {
namespace {

class ContentServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::CreateFolder(root / "tree/Datasets"));
    ASSERT_TRUE(platform::WriteTextFile(root / "tree/Datasets/a.json", "{\"title\": \"A\"}"));
    ASSERT_TRUE(platform::WriteTextFile(root / "secret.txt", "outside"));
    ASSERT_TRUE(platform::CreateFolder(root / "tree/Android/AssetBundles/content"));
    ASSERT_TRUE(platform::WriteTextFile(root / "tree/Android/AssetBundles/content/page", "OVB"));
    ASSERT_TRUE(platform::WriteTextFile(root / "tree/english.json.version", "3"));
  }
  std::shared_ptr<platform::WebRequest> Wait(std::shared_ptr<platform::WebRequest> request) {
    while (!request->isDone()) {
      web.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request;
  }

  testing_support::TemporaryFolder root;
  platform::CurlWebService web;
};

TEST_F(ContentServerTest, ServesFilesWithTheirSizeAndNothingElse) {
  ContentServer server(root / "tree", 0);
  ASSERT_EQ(server.error(), "");
  ASSERT_GT(server.port(), 0);

  auto got = Wait(web.Get(server.url() + "/Datasets/a.json"));
  EXPECT_EQ(got->error(), "");
  EXPECT_EQ(got->text(), "{\"title\": \"A\"}");

  auto head = Wait(web.Head(server.url() + "/Datasets/a.json"));
  EXPECT_EQ(head->error(), "");
  EXPECT_EQ(head->responseHeader("Content-Length"), "14");
  EXPECT_EQ(head->text(), "");

  EXPECT_EQ(Wait(web.Get(server.url() + "/Datasets/b.json"))->responseCode(), 404);
  EXPECT_EQ(Wait(web.Head(server.url() + "/Datasets/b.json"))->responseCode(), 404);
  auto escaping = Wait(web.Get(server.url() + "/Datasets/%2E%2E/%2E%2E/secret.txt"));
  EXPECT_NE(escaping->error(), "");
  EXPECT_NE(escaping->text(), "outside");
}

TEST_F(ContentServerTest, EachKindOfFileHasItsContentType) {
  ContentServer server(root / "tree", 0);
  ASSERT_EQ(server.error(), "");
  const std::pair<const char*, const char*> cases[] = {
      {"/Datasets/a.json", "application/json"},
      {"/Android/AssetBundles/content/page", "application/octet-stream"},
      {"/english.json.version", "text/plain"},
  };
  for (const auto& [path, type] : cases)
    for (const bool head : {false, true}) {
      auto got = Wait(head ? web.Head(server.url() + path) : web.Get(server.url() + path));
      EXPECT_EQ(got->responseHeader("Content-Type"), type) << path << (head ? " HEAD" : " GET");
    }
}

TEST_F(ContentServerTest, ReportsWhatKeepsItFromServing) {
  EXPECT_NE(ContentServer(root / "missing", 0).error(), "");
  ContentServer first(root / "tree", 0);
  ContentServer second(root / "tree", first.port());
  EXPECT_NE(second.error(), "");
}

}  // namespace
}  // namespace app
