/*
 * Fetches documents from the local test server through JSONLoader and checks the text it keeps,
 * its error and its log lines. The loader hands the text over as it came; a test that wants a
 * record passes it to FromJson itself. Failure and an empty document are told apart by isLoaded
 * and by whether GetJSON returns null.
 */
#include "content_store/records/json_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "content_server_world.h"
#include "content_store/records/init_file.h"
#include "logged_line.h"
#include "platform/json/json_mapper.h"

namespace Orvanta::SceneManagement {
namespace {

using JSONLoaderTest = records_test::ContentServerWorld;

TEST_F(JSONLoaderTest, FetchesTheDocumentAsText) {
  const std::string document = R"({"minVersion": "1.2", "pathsToAllDatasets": ["magazine"]})";
  Serve("InitFile.json", document);
  JSONLoader loader(&web);
  ASSERT_TRUE(Run(loader.DownloadJSONCoroutine(server.url() + "/", "InitFile.json")));
  ASSERT_TRUE(loader.isLoaded) << loader.error;
  ASSERT_NE(loader.GetJSON(), nullptr);
  EXPECT_EQ(*loader.GetJSON(), document);
  EXPECT_EQ(platform::FromJson<InitFile>(*loader.GetJSON()).Value().minVersion, "1.2");
}

TEST_F(JSONLoaderTest, AnErrorAnswerLeavesTheTransfersErrorAndNoText) {
  JSONLoader loader(&web);
  // Nothing was served under this path, so the server's own 404 is the error under test and no
  // fault is needed.
  ASSERT_TRUE(Run(loader.DownloadJSONCoroutine(server.url(), "Datasets/missing.json")));
  EXPECT_FALSE(loader.isLoaded);
  EXPECT_EQ(loader.GetJSON(), nullptr);
  EXPECT_NE(loader.error.find("404"), std::string::npos) << loader.error;
  // The line gives the whole relative path in brackets, where the file loader's gives just the
  // file name.
  EXPECT_TRUE(records_test::LoggedLine(
      *log, platform::LogLevel::Error,
      "Encountered an error while downloading JSON File(Datasets/missing.json): " + loader.error));
}

TEST_F(JSONLoaderTest, AnEmptyDocumentIsLoadedAsEmptyText) {
  Serve("News/news.json", std::string());
  JSONLoader loader(&web);
  ASSERT_TRUE(Run(loader.DownloadJSONCoroutine(server.url(), "News/news.json")));
  ASSERT_TRUE(loader.isLoaded) << loader.error;
  // GetJSON points to an empty string here and is not null. Only the parse that follows tells the
  // caller that there is no record.
  EXPECT_EQ(*loader.GetJSON(), "");
  EXPECT_TRUE(platform::FromJson<InitFile>(*loader.GetJSON()).IsNoRecord());
}

TEST_F(JSONLoaderTest, DiagnosticLinesNameTheAddress) {
  SceneUtilities::debugEnabled = true;
  Serve("InitFile.json", std::string("{}"));
  JSONLoader loader(&web);
  ASSERT_TRUE(Run(loader.DownloadJSONCoroutine(server.url(), "InitFile.json")));
  using records_test::LoggedLine;
  EXPECT_TRUE(LoggedLine(*log, platform::LogLevel::Info,
                         "JSON file Download Path: " + server.url("/InitFile.json")));
  EXPECT_TRUE(LoggedLine(*log, platform::LogLevel::Info, "Sending Web Download Request for JSON"));
}

}  // namespace
}  // namespace Orvanta::SceneManagement
