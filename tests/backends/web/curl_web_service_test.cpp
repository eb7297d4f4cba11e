/*
 * Runs CurlWebService against a local TestWebServer that can also misbehave on chosen paths, and
 * checks what callers see of a request: status, error text, body, headers, progress and the files
 * left on disk. A test starts requests, then pumps the service through PollUntil or PollUntilDone
 * until they finish, because a running transfer's results reach its WebRequest only while the
 * service is polled. The fixture shares one service and two temporary folders: one the server
 * reads from, one the downloads go into. Tests that need other timeouts or size limits, or that
 * destroy the service, build their own.
 */
#include "backends/web/curl_web_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "support/test_web_server.h"
#include "support/web_test_support.h"

namespace platform {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing_support::Fault;
using testing_support::TestWebServer;
using web_test::PollUntil;
using web_test::PollUntilDone;
using web_test::ReadFile;
using web_test::TemporaryFolder;
using web_test::WriteFile;

// Longer than the 15 s stall timeout and every wait here, so a response delayed by this much does
// not arrive before the test using it has ended the transfer.
constexpr auto kLongDelay = std::chrono::seconds(30);
// Well below the default stall timeout, so only a cancellation ends a transfer this soon.
constexpr auto kShortWait = std::chrono::seconds(5);

class CurlWebServiceTest : public testing::Test {
 protected:
  // Members are constructed before this body runs, so the server already exists when its files are
  // written. They only need to be there before the first request.
  CurlWebServiceTest() {
    WriteFile(served / "a.json", json);
    WriteFile(served / "big.bin", big);
  }

  // Returns once the server has counted the request and something lies in the download folder. A
  // later check that the folder is empty therefore proves a removal, not a late start. The path
  // must not have been requested before in the same test, since the count has to be exactly 1.
  std::shared_ptr<WebRequest> StartedGetToFile(const std::string& path,
                                               const std::filesystem::path& destination) {
    auto request = web.GetToFile(server.url(path), destination);
    const bool started =
        PollUntil(web, [&] { return server.RequestCount(path) == 1 && !downloads.IsEmpty(); });
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and so cannot be used
    // in a function that returns one.
    EXPECT_TRUE(started) << "the transfer never reached the server";
    return request;
  }

  const std::string json = R"({"minVersion":"1.2"})";
  // 3,145,745 bytes, which lies between the 1 MiB and 4 MiB limits that the size test sets.
  const std::string big = web_test::Pattern(3 * 1024 * 1024 + 17, 1);
  TemporaryFolder served;
  TemporaryFolder downloads;
  // The order matters: the server is built from the folder above it, and destruction runs
  // backwards, so the service goes first, then the server, and the folders last.
  TestWebServer server{served.path()};
  CurlWebService web;  // stalls only after 15 s, longer than any wait below
};

TEST_F(CurlWebServiceTest, AnswersEveryKindByStatus) {
  struct Case {
    const char* name;
    std::string path;
    std::optional<Fault> fault;
    long code;
    std::string error;
    std::string body;
  };
  // The expected body belongs to the in-memory GET alone. For an HTTP error the error text is the
  // status line, and the body that the server sent with it stays readable.
  const std::vector<Case> cases = {
      {"served file", "/a.json", std::nullopt, 200, "", json},
      {"missing file", "/missing.json", std::nullopt, 404, "HTTP/1.1 404 Not Found", "Not Found"},
      {"server error", "/a.json", Fault::Status(500), 500, "HTTP/1.1 500 Internal Server Error",
       "Injected fault"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fault) server.SetFault(c.path, *c.fault);
    // Each case gets a folder of its own, so the file count below sees nothing from an earlier
    // case.
    const auto destination = downloads / c.name / "file";
    const std::vector<std::shared_ptr<WebRequest>> requests = {
        web.Get(server.url(c.path)), web.GetToFile(server.url(c.path), destination),
        web.Head(server.url(c.path))};
    // Polling the one service drives all three requests side by side.
    ASSERT_TRUE(PollUntil(web, [&] {
      return std::ranges::all_of(requests, [](const auto& r) { return r->isDone(); });
    }));
    for (const auto& request : requests) {
      EXPECT_EQ(request->responseCode(), c.code);
      EXPECT_EQ(request->error(), c.error);
    }
    EXPECT_EQ(requests[0]->text(), c.body);
    EXPECT_EQ(std::filesystem::exists(destination), c.error.empty());
    // The count also catches a leftover temporary file under another name: 1 after a success, 0
    // after an error status.
    EXPECT_EQ(web_test::FileCount(destination.parent_path()), c.error.empty() ? 1 : 0);
    if (c.error.empty()) {
      EXPECT_EQ(ReadFile(destination), c.body);
    }
    // A download to a file keeps no text in memory, even when an error status came with a body.
    EXPECT_THAT(requests[1]->text(), IsEmpty());
    EXPECT_THAT(requests[2]->text(), IsEmpty());
    server.ClearFault(c.path);
  }
}

TEST_F(CurlWebServiceTest, HeadGivesContentLengthWithoutBody) {
  const auto request = web.Head(server.url("/big.bin"));
  ASSERT_TRUE(PollUntilDone(web, request));

  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseHeader("Content-Length"), std::to_string(big.size()));
  // Header names are looked up without regard to case, and a header that was not sent gives
  // nullopt rather than an empty string.
  EXPECT_EQ(request->responseHeader("content-LENGTH"), std::to_string(big.size()));
  EXPECT_EQ(request->responseHeader("X-Not-Sent"), std::nullopt);
  EXPECT_TRUE(std::ranges::any_of(request->responseHeaders(),
                                  [](const WebHeader& h) { return h.name == "Content-Length"; }));
  EXPECT_TRUE(request->bytes().empty());
  EXPECT_EQ(request->progress(), 1.0f);
  EXPECT_EQ(server.RequestCount("/big.bin", "HEAD"), 1u);
  EXPECT_EQ(server.RequestCount("/big.bin", "GET"), 0u);
}

TEST_F(CurlWebServiceTest, ProgressClimbsToExactlyOne) {
  const auto destination = downloads / "big.bin";
  const auto request = web.GetToFile(server.url("/big.bin"), destination);
  std::vector<float> seen;
  // Progress is sampled before isDone in the same call, so the last sample belongs to the finished
  // request. That is why seen.back() can be compared with exactly 1.
  ASSERT_TRUE(PollUntil(web, [&] {
    seen.push_back(request->progress());
    return request->isDone();
  }));

  EXPECT_EQ(request->error(), "");
  EXPECT_TRUE(std::ranges::is_sorted(seen));
  EXPECT_GE(seen.front(), 0.0f);
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(request->downloadedBytes(), big.size());
  EXPECT_EQ(ReadFile(destination), big);
}

TEST_F(CurlWebServiceTest, GetKeepsTheBodyAsBytes) {
  const auto request = web.Get(server.url("/big.bin"));
  ASSERT_TRUE(PollUntilDone(web, request));

  const auto bytes = request->bytes();
  // Building the string from iterators keeps zero bytes, so the comparison covers the full length
  // as well as the content.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);
  EXPECT_EQ(request->responseHeader("content-type"), "application/octet-stream");
}

TEST_F(CurlWebServiceTest, TransferFailuresLeaveNoFile) {
  // The 1 s stall timeout ends the delayed case long before its 30 s answer is due.
  CurlWebService impatient{{.stallTimeout = std::chrono::seconds(1)}};
  struct Case {
    const char* name;
    Fault fault;
    std::string errorPart;
  };
  // Only part of each message is compared, as the texts come from libcurl and can hold details
  // such as byte counts.
  const std::vector<Case> cases = {
      {"stalled server", Fault::Delay(kLongDelay), "too slow"},
      {"body cut short", Fault::CutAfter(1000), "transfer closed"},
      {"connection dropped", Fault::Drop(), "Empty reply"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.SetFault("/big.bin", c.fault);
    const auto get = impatient.Get(server.url("/big.bin"));
    const auto file = impatient.GetToFile(server.url("/big.bin"), downloads / "big.bin");
    ASSERT_TRUE(PollUntil(impatient, [&] { return get->isDone() && file->isDone(); }));

    for (const auto& request : {get, file}) {
      EXPECT_THAT(request->error(), HasSubstr(c.errorPart));
      // Even a partly received body must not read as complete: the cut comes after 1000 of
      // 3,145,745 bytes.
      EXPECT_LT(request->progress(), 1.0f);
    }
    EXPECT_TRUE(downloads.IsEmpty()) << "neither the file nor its temporary may remain";
  }
}

TEST_F(CurlWebServiceTest, ABodyPastItsPurposesLimitFailsAsTooLarge) {
  // 1 << 20 is 1,048,576 and 4 << 20 is 4,194,304, the numbers quoted in the errors. The served
  // file exceeds the first and fits the second, so the same path fails as a document and succeeds
  // as a bundle.
  CurlWebService limited{{.document = {.maxBytes = 1 << 20}, .bundle = {.maxBytes = 4 << 20}}};
  struct Case {
    const char* name;
    std::optional<Fault> fault;
    WebPurpose purpose;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"announced past the limit", std::nullopt, WebPurpose::Document,
       "The body is larger than the 1048576 bytes allowed for a document"},
      {"within another purpose's limit", std::nullopt, WebPurpose::Bundle, ""},
      {"endless body", Fault::Endless(), WebPurpose::Bundle,
       "The body is larger than the 4194304 bytes allowed for a bundle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fault) server.SetFault("/big.bin", *c.fault);
    const auto destination = downloads / c.name / "big.bin";
    const auto get = limited.Get(server.url("/big.bin"), c.purpose);
    const auto file = limited.GetToFile(server.url("/big.bin"), destination, c.purpose);
    ASSERT_TRUE(PollUntil(limited, [&] { return get->isDone() && file->isDone(); }));

    for (const auto& request : {get, file}) EXPECT_EQ(request->error(), c.error);
    // A body that went over the limit is dropped whole; no partial text is handed out.
    EXPECT_EQ(get->text().size(), c.error.empty() ? big.size() : 0u);
    EXPECT_EQ(std::filesystem::exists(destination), c.error.empty());
    server.ClearFault("/big.bin");
  }
}

TEST_F(CurlWebServiceTest, ATricklingBodyFailsAtItsPurposesDeadline) {
  // Bytes keep coming, so the stall timeout never ends the transfer.
  CurlWebService limited{{.stallTimeout = std::chrono::seconds(15),
                          .document = {.maxBytes = 1 << 20, .deadline = std::chrono::seconds(1)}}};
  // The body is only 20 bytes, far below the size limit, so the slow drip alone has to carry it
  // past the 1 s deadline.
  server.SetFault("/a.json", Fault::Drip(std::chrono::milliseconds(100)));
  const auto started = std::chrono::steady_clock::now();
  const auto request = limited.Get(server.url("/a.json"));
  ASSERT_TRUE(PollUntil(
      limited, [&] { return request->isDone(); }, kShortWait));

  EXPECT_EQ(request->error(), "Not finished within the 1 s allowed for a document");
  // Three seconds leaves slack over the 1 s deadline yet stays far below the 15 s stall timeout,
  // so the deadline must have ended the transfer.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  EXPECT_GT(request->downloadedBytes(), 0u);
}

TEST_F(CurlWebServiceTest, HundredDownloadsSideBySide) {
  constexpr int kCount = 100;
  for (int i = 0; i < kCount; ++i) {
    // The pattern is seeded with the index, so a body delivered to the wrong request shows up as a
    // mismatch.
    WriteFile(served / "many" / (std::to_string(i) + ".bin"), web_test::Pattern(20'000, i));
  }
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (int i = 0; i < kCount; ++i) {
    const auto name = "/many/" + std::to_string(i) + ".bin";
    requests.push_back(i % 2 == 0 ? web.Get(server.url(name))
                                  : web.GetToFile(server.url(name), downloads.path() / name));
  }
  ASSERT_TRUE(PollUntil(web, [&] {
    return std::ranges::all_of(requests, [](const auto& r) { return r->isDone(); });
  }));

  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    const auto name = "/many/" + std::to_string(i) + ".bin";
    const auto expected = web_test::Pattern(20'000, i);
    EXPECT_EQ(requests[i]->error(), "");
    EXPECT_EQ(i % 2 == 0 ? requests[i]->text() : ReadFile(downloads.path() / name), expected);
    EXPECT_EQ(server.RequestCount(name, "GET"), 1u);
  }
}

TEST_F(CurlWebServiceTest, StateChangesOnlyInPoll) {
  const auto request = web.Get(server.url("/a.json"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Waits without polling: the request has to leave on its own. The deadline only keeps the loop
  // from hanging.
  while (server.RequestCount("/a.json") == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the answer has arrived by now

  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->progress(), 0.0f);
  EXPECT_THAT(request->text(), IsEmpty());
  ASSERT_TRUE(PollUntilDone(web, request));
  EXPECT_EQ(request->text(), json);
}

TEST_F(CurlWebServiceTest, ReleasingTheRequestCancelsTheTransfer) {
  server.SetFault("/big.bin", Fault::Delay(kLongDelay));
  auto request = StartedGetToFile("/big.bin", downloads / "big.bin");

  // This is the only reference the test holds, so dropping it is the whole cancellation; Abort is
  // not called.
  request.reset();

  EXPECT_TRUE(PollUntil(
      web, [&] { return downloads.IsEmpty(); }, kShortWait))
      << "the temporary file must go with the cancelled transfer";
  // The service must still take new requests after a cancellation.
  const auto next = web.Get(server.url("/a.json"));
  ASSERT_TRUE(PollUntilDone(web, next));
  EXPECT_EQ(next->text(), json);
}

TEST_F(CurlWebServiceTest, AbortEndsTheRequestAtOnce) {
  server.SetFault("/big.bin", Fault::Delay(kLongDelay));
  const auto request = StartedGetToFile("/big.bin", downloads / "big.bin");

  request->Abort();

  // No Poll lies between Abort and these checks, so the request has to change its state by itself.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "Request aborted");
  EXPECT_TRUE(PollUntil(
      web, [&] { return downloads.IsEmpty(); }, kShortWait));
  // The polls that cleaned up the transfer must not replace the abort's error with one of their
  // own.
  EXPECT_EQ(request->error(), "Request aborted");
}

TEST_F(CurlWebServiceTest, StoppingTheServiceEndsRunningRequests) {
  server.SetFault("/a.json", Fault::Delay(kLongDelay));
  auto service = std::make_unique<CurlWebService>();
  const auto request = service->Get(server.url("/a.json"));
  ASSERT_TRUE(PollUntil(*service, [&] { return server.RequestCount("/a.json") == 1; }));

  // The request outlives its service here and must end up finished, since nothing can poll it any
  // more.
  service.reset();

  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "Web service stopped");
}

TEST_F(CurlWebServiceTest, GetToFileCreatesFoldersAndReplacesAFile) {
  const auto nested = downloads / "new" / "deeper" / "a.json";
  const auto existing = downloads / "old.json";
  WriteFile(existing, "old content");
  // Its parent is the regular file written above, so the folder cannot be created. The failure has
  // to arrive through the request's error, while the two other downloads succeed.
  const auto blocked = downloads / "old.json" / "under-a-file.json";

  const auto intoNested = web.GetToFile(server.url("/a.json"), nested);
  const auto overExisting = web.GetToFile(server.url("/a.json"), existing);
  const auto underAFile = web.GetToFile(server.url("/a.json"), blocked);
  ASSERT_TRUE(PollUntil(
      web, [&] { return intoNested->isDone() && overExisting->isDone() && underAFile->isDone(); }));

  EXPECT_EQ(intoNested->error(), "");
  EXPECT_EQ(ReadFile(nested), json);
  EXPECT_EQ(overExisting->error(), "");
  EXPECT_EQ(ReadFile(existing), json);
  EXPECT_THAT(underAFile->error(), HasSubstr("Cannot create folder"));
}

TEST_F(CurlWebServiceTest, UnreachableServerIsAnError) {
  // The server lives only inside the lambda. Its address stays well formed, but nothing listens
  // there once the lambda returns.
  const auto address = [&] {
    TestWebServer gone(served.path());
    return gone.url("/a.json");
  }();
  const auto request = web.Get(address);
  ASSERT_TRUE(PollUntilDone(web, request));

  EXPECT_THAT(request->error(), HasSubstr("Failed to connect"));
  // No response came, so there is no status and the code stays 0.
  EXPECT_EQ(request->responseCode(), 0);
}

}  // namespace
}  // namespace platform
