/*
 * Tests the fake web service by itself, so that tests built on it can rely on its behaviour. Each
 * test scripts answers, sends requests, steps them with Poll and then reads the request objects.
 * The cases cover plain answers, errors, delayed progress, header-only requests, downloads to a
 * file, and the bookkeeping of released and aborted requests.
 */
#include "support/fake_web_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/web_test_support.h"

namespace platform {
namespace {

using testing::ElementsAre;
using web_test::ReadFile;
using web_test::TemporaryFolder;

constexpr const char* kUrl = "http://content.test/InitFile.json";

TEST(FakeWebServiceTest, AnswersAsScripted) {
  struct Case {
    const char* name;
    std::optional<FakeWebResponse> script;  // none: not scripted
    long code;
    std::string error;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"body", FakeWebResponse{.body = "{}"}, 200, "", "{}"},
      {"not scripted", std::nullopt, 404, "HTTP/1.1 404 Not Found", "Not Found"},
      {"server error", FakeWebResponse{.status = 500, .body = "oops"}, 500,
       "HTTP/1.1 500 Internal Server Error", "oops"},
      {"transport failure", FakeWebResponse{.error = "Couldn't connect to server"}, 0,
       "Couldn't connect to server", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWebService web;
    // Leaving the address unscripted is the point of the second row, which expects the 404 answer.
    if (c.script) web.SetResponse(kUrl, *c.script);
    // The service holds only a weak pointer, so the test must keep this one for the request to
    // survive until Poll.
    const auto request = web.Get(kUrl);
    EXPECT_FALSE(request->isDone()) << "results arrive only in Poll()";

    web.Poll();

    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->responseCode(), c.code);
    EXPECT_EQ(request->error(), c.error);
    EXPECT_EQ(request->text(), c.text);
    // Progress is expected to be zero after any error, even in the 500 row, where a body did
    // arrive.
    EXPECT_EQ(request->progress(), c.error.empty() ? 1.0f : 0.0f);
  }
}

TEST(FakeWebServiceTest, DelayedResponseProgressesPollByPoll) {
  FakeWebService web;
  web.SetResponse(kUrl, {.body = "123456", .delayPolls = 2});
  const auto request = web.Get(kUrl);

  std::vector<float> progress;
  // The check comes before each Poll, so the request must still be running after two polls and
  // finish in the third.
  for (int poll = 0; poll < 3; ++poll) {
    EXPECT_FALSE(request->isDone()) << "poll " << poll;
    web.Poll();
    progress.push_back(request->progress());
  }

  EXPECT_TRUE(request->isDone());
  // Two delay polls plus the completing one make three steps over six bytes: 6 * 1 / 3 = 2, then 6
  // * 2 / 3 = 4, then all 6.
  EXPECT_THAT(progress, ElementsAre(2.0f / 6.0f, 4.0f / 6.0f, 1.0f));
  EXPECT_EQ(request->downloadedBytes(), 6u);
}

TEST(FakeWebServiceTest, HeadAnswersHeadersWithContentLength) {
  FakeWebService web;
  web.SetResponse(kUrl, {.body = "12345", .headers = {{"ETag", "\"v1\""}}});
  const auto request = web.Head(kUrl);
  web.Poll();

  // The length comes from the scripted body although no text is delivered, and the lower-case
  // names show that header lookup ignores case.
  EXPECT_EQ(request->responseHeader("content-length"), "5");
  EXPECT_EQ(request->responseHeader("etag"), "\"v1\"");
  EXPECT_TRUE(request->text().empty());
}

TEST(FakeWebServiceTest, GetToFileWritesOnlyOnSuccess) {
  TemporaryFolder folder;
  FakeWebService web;
  web.SetResponse("http://content.test/ok", {.body = "stored"});
  web.SetResponse("http://content.test/fails", {.status = 503, .body = "busy"});
  // Nothing here creates the "new" folder, so the download has to make missing parent folders
  // itself.
  const auto ok = web.GetToFile("http://content.test/ok", folder / "new" / "ok.txt");
  const auto fails = web.GetToFile("http://content.test/fails", folder / "fails.txt");
  web.Poll();

  EXPECT_EQ(ok->error(), "");
  EXPECT_EQ(ReadFile(folder / "new" / "ok.txt"), "stored");
  EXPECT_EQ(fails->error(), "HTTP/1.1 503 Service Unavailable");
  EXPECT_FALSE(std::filesystem::exists(folder / "fails.txt"));
  EXPECT_TRUE(ok->text().empty());
}

TEST(FakeWebServiceTest, RecordsRequestsAndDropsReleasedOnes) {
  FakeWebService web;
  // The long delay keeps these requests unfinished through the single Poll below.
  web.SetResponse(kUrl, {.body = "{}", .delayPolls = 5});
  auto kept = web.Get(kUrl);
  auto released = web.Head(kUrl);
  const auto aborted = web.Get("http://content.test/other");
  EXPECT_EQ(web.PendingCount(), 3u);

  // This drops the last owner, so the service's weak pointer expires without any call to the
  // service.
  released.reset();
  aborted->Abort();

  EXPECT_EQ(web.PendingCount(), 1u);
  // The history keeps released and aborted requests; only the pending count forgets them.
  ASSERT_EQ(web.requests().size(), 3u);
  EXPECT_EQ(web.requests()[1].kind, WebRequestKind::Head);
  EXPECT_EQ(web.RequestCount(kUrl), 2u);
  EXPECT_EQ(web.RequestCount("http://content.test/other"), 1u);
  web.Poll();
  // The unscripted address would have answered 404 in this Poll, so the text shows that an aborted
  // request is not completed again.
  EXPECT_EQ(aborted->error(), "Request aborted");
  EXPECT_FALSE(kept->isDone());
}

}  // namespace
}  // namespace platform
