#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "backends/web/curl_web_service.h"
#include "support/web_test_support.h"

namespace platform {
namespace {

using testing::HasSubstr;
using web_test::PollUntilDone;
using web_test::ReadFile;
using web_test::TemporaryFolder;
using web_test::WriteFile;

// Shipped files are read through the same requests as server files.
class CurlFileUrlTest : public testing::Test {
 protected:
  // The body can use content and folder because members are built before it runs, and the service
  // is not needed yet.
  CurlFileUrlTest() { WriteFile(folder / "LanguageData" / "english.json", content); }

  std::string FileUrl(const std::string& relative) const {
    return "file://" + (folder / relative).string();
  }

  const std::string content = web_test::Pattern(70'000, 3);
  TemporaryFolder folder;
  CurlWebService web;
};

TEST_F(CurlFileUrlTest, ReadsLikeAServer) {
  struct Case {
    const char* name;
    WebRequestKind kind;
    std::string file;
    bool succeeds;
  };
  const std::vector<Case> cases = {
      {"get", WebRequestKind::Get, "LanguageData/english.json", true},
      {"get into a file", WebRequestKind::GetToFile, "LanguageData/english.json", true},
      {"head", WebRequestKind::Head, "LanguageData/english.json", true},
      {"get of a missing file", WebRequestKind::Get, "LanguageData/none.json", false},
      {"head of a missing file", WebRequestKind::Head, "LanguageData/none.json", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing creates "copies" beforehand; the request that writes there has to do it.
    const auto copy = folder / "copies" / "english.json";
    const auto request = web.Send({.kind = c.kind, .url = FileUrl(c.file), .destination = copy});
    ASSERT_TRUE(PollUntilDone(web, request));

    if (!c.succeeds) {
      // Only the word "file" is looked for, so reading and asking for the size may word their
      // errors differently.
      EXPECT_THAT(request->error(), HasSubstr("file"));
      continue;
    }
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->progress(), 1.0f);
    // A local file has no server to send headers, yet its size of 70000 must be found under the
    // usual name, for Head as well.
    EXPECT_EQ(request->responseHeader("content-length"), std::to_string(content.size()));
    switch (c.kind) {
      case WebRequestKind::Get:
        EXPECT_EQ(request->text(), content);
        break;
      case WebRequestKind::GetToFile:
        EXPECT_EQ(ReadFile(copy), content);
        break;
      case WebRequestKind::Head:
        EXPECT_TRUE(request->text().empty());
        break;
    }
  }
}

}  // namespace
}  // namespace platform
