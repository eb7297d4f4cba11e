/*
 * Runs a content server inside the test process and checks its answers over real HTTP. Bodies,
 * sizes and content types go through the fixture's web service, polled to the end by Wait; raw
 * headers, ranges, validators and timings go through the libcurl helpers, which fill an Exchange.
 * Tests that fetch first assert that error() is empty, then build addresses from url(). The
 * functional tests share a small tree written afresh by SetUp, while the load test serves the
 * packed sample to 64 threads, each with its own curl handle.
 */
#include "app/content_tools/content_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <thread>
#include <vector>

#include "backends/web/curl_web_service.h"
#include "content_tree_fixture.h"
#include "platform/storage/file_system.h"
#include "support/temporary_folder.h"

namespace app {
namespace {

// One plain HTTP exchange on a connection of its own.
struct Exchange {
  // Stays 0 when the transfer fails, so a failed fetch matches no expected HTTP status.
  long status = 0;
  std::string headers;
  std::string body;
  double seconds = 0;
  double connectSeconds = 0;  // 0 on a kept-alive connection

  // The key starts with a line break, so a name matches only at the start of a header line, never
  // inside another header's value. The match is case-sensitive, and an absent header gives an
  // empty string. For "ETag" the key is 8 characters long, and the value runs from there to the
  // next line break.
  std::string Header(const std::string& name) const {
    const std::string key = "\r\n" + name + ": ";
    const auto at = headers.find(key);
    if (at == std::string::npos) return {};
    const auto start = at + key.size();
    return headers.substr(start, headers.find("\r\n", start) - start);
  }
};

// libcurl may deliver a body in several pieces, so each is appended. Returning any other number
// than the bytes received would make libcurl abort the transfer.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

// Fetches `urls` in turn over one kept-alive connection (`handle` reused), with extra headers.
Exchange Fetch(CURL* handle, const std::string& url, const std::vector<std::string>& headers = {}) {
  Exchange exchange;
  curl_slist* list = nullptr;
  for (const auto& header : headers) list = curl_slist_append(list, header.c_str());
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Append);
  // The handle keeps pointers into this call's exchange, so both data pointers are set again on
  // every fetch with a reused handle.
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange.body);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, Append);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange.headers);
  // Bounds the whole transfer, connecting included: a server that never answers gives status 0
  // after five seconds instead of a hung test.
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 5000L);
  if (curl_easy_perform(handle) == CURLE_OK) {
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &exchange.status);
    curl_easy_getinfo(handle, CURLINFO_TOTAL_TIME, &exchange.seconds);
    curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME, &exchange.connectSeconds);
  }
  // libcurl keeps the list's pointer without copying it, so it is detached before being freed; a
  // reused handle would otherwise still refer to it.
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(list);
  return exchange;
}

Exchange Fetch(const std::string& url, const std::vector<std::string>& headers = {}) {
  CURL* handle = curl_easy_init();
  Exchange exchange = Fetch(handle, url, headers);
  curl_easy_cleanup(handle);
  return exchange;
}

class ContentServerTest : public ::testing::Test {
 protected:
  // secret.txt lies beside the served tree, not in it, which gives the path-escape checks a real
  // file to miss.
  void SetUp() override {
    ASSERT_TRUE(platform::CreateFolder(root / "tree/Datasets"));
    ASSERT_TRUE(platform::WriteTextFile(root / "tree/Datasets/a.json", "{\"title\": \"A\"}"));
    ASSERT_TRUE(platform::WriteTextFile(root / "secret.txt", "outside"));
    ASSERT_TRUE(platform::CreateFolder(root / "tree/Android/AssetBundles/content"));
    ASSERT_TRUE(platform::WriteTextFile(root / "tree/Android/AssetBundles/content/page", "OVB"));
    ASSERT_TRUE(platform::WriteTextFile(root / "tree/english.json.version", "3"));
  }
  // Drives the request from the calling thread and returns it, so a check can be chained onto the
  // call. The short sleep keeps the loop from spinning.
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
  // Port 0 lets the system pick a free port, which port() then reports, so tests don't collide
  // over a fixed one.
  ContentServer server(root / "tree", 0);
  ASSERT_EQ(server.error(), "");
  ASSERT_GT(server.port(), 0);

  auto got = Wait(web.Get(server.url() + "/Datasets/a.json"));
  EXPECT_EQ(got->error(), "");
  EXPECT_EQ(got->text(), "{\"title\": \"A\"}");

  auto head = Wait(web.Head(server.url() + "/Datasets/a.json"));
  EXPECT_EQ(head->error(), "");
  // HEAD announces the 14 bytes that GET would send, but carries no body.
  EXPECT_EQ(head->responseHeader("Content-Length"), "14");
  EXPECT_EQ(head->text(), "");

  EXPECT_EQ(Wait(web.Get(server.url() + "/Datasets/b.json"))->responseCode(), 404);
  EXPECT_EQ(Wait(web.Head(server.url() + "/Datasets/b.json"))->responseCode(), 404);
  // %2E%2E is an encoded "..": from Datasets the first step reaches the tree and the second its
  // parent, where secret.txt lies.
  auto escaping = Wait(web.Get(server.url() + "/Datasets/%2E%2E/%2E%2E/secret.txt"));
  EXPECT_NE(escaping->error(), "");
  EXPECT_NE(escaping->text(), "outside");
}

TEST_F(ContentServerTest, EachKindOfFileHasItsContentType) {
  ContentServer server(root / "tree", 0);
  ASSERT_EQ(server.error(), "");
  // The last suffix decides: english.json.version is expected as plain text, not JSON, and a name
  // without a suffix as raw bytes.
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

TEST_F(ContentServerTest, AnswersRangesAndValidatorsAsAStaticServer) {
  ContentServer server(root / "tree", 0);
  ASSERT_EQ(server.error(), "");
  const std::string url = server.url() + "/Datasets/a.json";
  const Exchange whole = Fetch(url);
  ASSERT_EQ(whole.status, 200);
  const std::string etag = whole.Header("ETag");
  EXPECT_TRUE(etag.size() > 2 && etag.front() == '"' && etag.back() == '"') << etag;
  EXPECT_NE(whole.Header("Last-Modified"), "");
  EXPECT_EQ(whole.Header("Accept-Ranges"), "bytes");

  // Both ends of a range count: in {"title": "A"} bytes 2 to 6 are the five letters of title.
  const Exchange part = Fetch(url, {"Range: bytes=2-6"});
  EXPECT_EQ(part.status, 206);
  EXPECT_EQ(part.body, "title");
  EXPECT_EQ(part.Header("Content-Range"), "bytes 2-6/14");
  EXPECT_EQ(part.Header("ETag"), etag);

  // Rows ending in a comma and space, or holding just W/, get the current tag appended below: a
  // list matches if one member does, and a weak tag matches its strong form. libcurl sends no
  // header for the empty value, so that row is a plain fetch.
  const struct {
    const char* ifNoneMatch;
    long status;
  } cases[] = {
      {"", 200}, {"\"other\"", 200}, {"\"other\", ", 304}, {"W/", 304}, {"*", 304},
  };
  for (const auto& c : cases) {
    std::string value = c.ifNoneMatch;
    if (value.ends_with(", ") || value == "W/") value += etag;
    const Exchange got = Fetch(url, {"If-None-Match: " + value});
    EXPECT_EQ(got.status, c.status) << value;
    EXPECT_EQ(got.Header("ETag"), etag) << value;
    EXPECT_EQ(got.body.empty(), c.status == 304) << value;
  }

  // A changed file is a new version.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The new text is also 14 bytes long, so size alone can't tell the versions apart; the pause
  // before it lets the modification time move on.
  ASSERT_TRUE(platform::WriteTextFile(root / "tree/Datasets/a.json", "{\"title\": \"B\"}"));
  const Exchange changed = Fetch(url, {"If-None-Match: " + etag});
  EXPECT_EQ(changed.status, 200);
  EXPECT_NE(changed.Header("ETag"), etag);
  // Nothing outside the tree answers, validator or not.
  EXPECT_NE(Fetch(server.url() + "/Datasets/%2E%2E/%2E%2E/secret.txt", {"If-None-Match: *"}).status,
            304);
}

TEST_F(ContentServerTest, ReportsWhatKeepsItFromServing) {
  EXPECT_NE(ContentServer(root / "missing", 0).error(), "");
  ContentServer first(root / "tree", 0);
  // The first server is still alive and holds the port, so the second must report an error.
  ContentServer second(root / "tree", first.port());
  EXPECT_NE(second.error(), "");
}

using ContentServerLoadTest = testing_content::PackedSample;

// A connection request dropped from a full backlog is sent again after a second, whatever the
// load: no connection may take half of that. A client waiting for a worker waits for another
// client's whole tree; a sanitized build on a loaded machine serves several times slower, but a
// request still well below that.
constexpr double kSlowestConnect = 0.5;
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowestRequest = 2.0;
#else
constexpr double kSlowestRequest = 0.1;
#endif

// Rounds of 64 clients that start at once, each fetching the whole sample tree over its own
// kept-alive connection: no connection waits to be accepted, no client waits for a worker.
TEST_F(ContentServerLoadTest, SixtyFourParallelClientsAreEachServedPromptly) {
  ContentServer server(tree(), 0);
  ASSERT_EQ(server.error(), "");
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree()))
    if (entry.is_regular_file())
      paths.push_back("/" + std::filesystem::relative(entry.path(), tree()).generic_string());
  constexpr int kClients = 64, kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    // Sized before the threads start, and each thread writes only its own element, so no lock is
    // needed; the results are read after the joins.
    std::vector<std::vector<Exchange>> fetched(kClients);
    std::latch start(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
      clients.emplace_back([&, c] {
        CURL* handle = curl_easy_init();
        // Holds each client until all 64 have a handle, so their first connections arrive
        // together. A latch works once, hence a new one per round.
        start.arrive_and_wait();
        for (const auto& path : paths) fetched[c].push_back(Fetch(handle, server.url() + path));
        curl_easy_cleanup(handle);
      });
    for (auto& client : clients) client.join();
    double slowest = 0, slowestConnect = 0;
    for (const auto& exchanges : fetched)
      for (std::size_t i = 0; i < exchanges.size(); ++i) {
        // Results lie in the order of paths, so the index names the file. A failed fetch stops the
        // test here, before its zero times could pass as fast ones.
        ASSERT_EQ(exchanges[i].status, 200) << paths[i];
        slowest = std::max(slowest, exchanges[i].seconds);
        slowestConnect = std::max(slowestConnect, exchanges[i].connectSeconds);
      }
    // The slowest value is compared, not an average, so a single delayed client fails the round.
    EXPECT_LT(slowestConnect, kSlowestConnect) << "round " << round;
    EXPECT_LT(slowest, kSlowestRequest)
        << "round " << round << " of " << paths.size() << " files a client";
  }
}

}  // namespace
}  // namespace app
