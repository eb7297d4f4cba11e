// The web service against nginx as a content server's edge: caching with validators, https with
// a private authority over HTTP/2, compressed documents and redirects.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "backends/web/curl_web_service.h"
#include "support/nginx_server.h"
#include "support/run_program.h"
#include "support/test_authority.h"
#include "support/web_test_support.h"

namespace platform {
namespace {

using testing::HasSubstr;
using testing_support::NginxServer;
using testing_support::TestAuthority;
using web_test::PollUntil;
using web_test::PollUntilDone;
using web_test::ReadFile;
using web_test::TemporaryFolder;
using web_test::WriteFile;

// StartNginx puts this text inside the server block. Under /aged/ the Age of 120 exceeds the
// max-age of 60, so an answer is stale on arrival. gzip_static sends the a.json.gz lying beside
// a.json to clients that accept gzip, while /gzipped/ compresses while answering.
constexpr const char* kLocations = R"(
  types { application/json json; application/octet-stream bin; }
  etag on;
  location /revalidated/ { add_header Cache-Control "no-cache"; }
  location /fresh/ { add_header Cache-Control "max-age=3600"; }
  location /aged/ { add_header Cache-Control "max-age=60, must-revalidate"; add_header Age 120; }
  location /unkept/ { add_header Cache-Control "no-store"; }
  location /static/ { gzip_static on; add_header Cache-Control "no-cache"; }
  location /gzipped/ {
    gzip on; gzip_types application/json; gzip_min_length 1;
    add_header Cache-Control "no-cache";
  }
  location = /moved { return 301 /revalidated/a.json; }
  location = /loop { return 302 /loop; }
  location = /to-file { return 302 file:///etc/hostname; }
  location = /to-ftp { return 302 ftp://127.0.0.1/a.json; }
)";

// Gives each test its own served files, cache and downloads. A test calls StartNginx before its
// first fetch, because base is empty until then. Tests then compare what the client received with
// the statuses in nginx's access log, which shows whether the cache or the server supplied the
// body.
class EdgeServerTest : public testing::Test {
 protected:
  EdgeServerTest() {
    for (const char* folder : {"revalidated", "fresh", "aged", "unkept", "gzipped"})
      WriteFile(served / folder / "a.json", json);
    WriteFile(served / "revalidated" / "big.bin", big);
    // Served compressed as it lies, with the compressed size announced.
    WriteFile(served / "static" / "a.json", json);
    // The -k keeps a.json next to a.json.gz, so both forms can be served.
    EXPECT_TRUE(
        testing_support::RunProgram({"gzip", "-k", (served / "static" / "a.json").string()}));
  }

  // nginx over plain http, or over https with the test authority's certificate and HTTP/2.
  void StartNginx(bool tls = false) {
    // The authority has to exist before the listen text is built, which names its certificate and
    // key files.
    if (tls) {
      authority.emplace();
      ASSERT_EQ(authority->error(), "");
    }
    const std::string listen =
        tls ? fmt::format(
                  "listen 127.0.0.1:@PORT@ ssl http2;\n  ssl_certificate {};\n"
                  "  ssl_certificate_key {};",
                  authority->serverCertificate().string(), authority->serverKey().string())
            : "listen 127.0.0.1:@PORT@;";
    // Doubled braces come out of the format as single ones. The locations are passed as an
    // argument, so their own braces stay single.
    nginx = std::make_unique<NginxServer>(fmt::format("server {{\n  {}\n  root {};\n{}\n}}\n",
                                                      listen, served.path().string(), kLocations));
    ASSERT_EQ(nginx->error(), "");
    base = nginx->url(tls ? "https" : "http");
  }

  // The statuses nginx answered for `path` so far.
  std::vector<int> Statuses(const std::string& path) const {
    // Keeps the order of the log, and is empty if the path was never asked for. A redirect counts
    // under the path that was requested, not under its target.
    std::vector<int> statuses;
    for (const auto& entry : nginx->AccessLog())
      if (entry.path == path) statuses.push_back(entry.status);
    return statuses;
  }

  // The body of a successful fetch, to memory or (`toFile`) through a file.
  std::string Fetch(CurlWebService& service, const std::string& path, bool toFile = false) {
    // The running number gives every fetch a new folder, so a file left by an earlier fetch cannot
    // pass for this one's result.
    const auto destination = downloads / fmt::format("{}", ++fetches) / "file";
    auto request = toFile ? service.GetToFile(base + path, destination) : service.Get(base + path);
    EXPECT_TRUE(PollUntilDone(service, request));
    EXPECT_EQ(request->error(), "") << path;
    // Holds for a body from the cache too: the caller sees 200 even when the server answered 304.
    EXPECT_EQ(request->responseCode(), 200) << path;
    EXPECT_FLOAT_EQ(request->progress(), 1.0f) << path;
    return toFile ? ReadFile(destination) : request->text();
  }
  std::string Fetch(const std::string& path, bool toFile = false) {
    return Fetch(web, path, toFile);
  }

  // The files the cache holds, without the folder.
  std::vector<std::string> CacheFiles(std::string_view extension) const {
    // Directory order is unspecified, so taking the front entry makes sense only when a single
    // file is expected.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(cache.path()))
      if (entry.path().extension() == extension) names.push_back(entry.path().filename());
    return names;
  }

  const std::string json = R"({"minVersion":"1.2","news":"the same words again and again"})";
  // Three bytes more than 1 MiB, so the size is no multiple of a power-of-two buffer.
  const std::string big = web_test::Pattern(1024 * 1024 + 3, 5);
  TemporaryFolder served;
  TemporaryFolder cache;
  TemporaryFolder downloads;
  std::optional<TestAuthority> authority;  // made for https only
  std::unique_ptr<NginxServer> nginx;
  std::string base;
  // Must stay below cache, whose path it reads when it is constructed. Members are destroyed in
  // reverse, so the service also goes before the folder does.
  CurlWebService web{WebSettings{.httpCacheFolder = cache.path()}};
  int fetches = 0;
};

TEST_F(EdgeServerTest, RepeatedFetchesFollowCacheControl) {
  StartNginx();
  struct Case {
    const char* path;
    std::vector<int> statuses;  // of a fetch to memory, one to a file, one to memory again
  };
  // A 304 means the server was asked and the kept body was used. A missing entry means it was not
  // asked at all, and a repeated 200 means nothing was kept.
  const Case cases[] = {
      {"/revalidated/a.json", {200, 304, 304}},
      {"/fresh/a.json", {200}},           // fresh for an hour: the server is not asked again
      {"/aged/a.json", {200, 304, 304}},  // already older than its max-age when it came
      {"/unkept/a.json", {200, 200, 200}},
      {"/gzipped/a.json", {200, 304, 304}},  // kept as it was decoded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Fetch(c.path), json);
    // The fetch to a file comes between two to memory, so an entry stored by one kind has to serve
    // the other.
    EXPECT_EQ(Fetch(c.path, true), json);
    EXPECT_EQ(Fetch(c.path), json);
    EXPECT_EQ(Statuses(c.path), c.statuses);
  }
  EXPECT_EQ(CacheFiles(".json").size(), 4u);  // all but the unkept one
}

TEST_F(EdgeServerTest, ACompressedDocumentIsCheckedByItsCompressedSize) {
  StartNginx();
  // Has no cache folder, so the answers come from nginx itself.
  CurlWebService plain;
  auto request = plain.Get(base + "/static/a.json");
  ASSERT_TRUE(PollUntilDone(plain, request));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseHeader("Content-Encoding"), "gzip");
  // The announced length is that of the compressed bytes, while the text is longer once decoded.
  // Progress has to be measured against the compressed size to end at exactly 1.
  EXPECT_NE(request->responseHeader("Content-Length"), std::to_string(json.size()));
  EXPECT_EQ(request->text(), json);
  EXPECT_FLOAT_EQ(request->progress(), 1.0f);
  // Bundles, pictures and media are asked for as they are, and so is a document's size.
  for (auto& asIs : {plain.Get(base + "/static/a.json", WebPurpose::Bundle),
                     plain.Head(base + "/static/a.json")}) {
    // The compressed file lies ready on the server, so an answer without Content-Encoding shows
    // that these requests did not accept gzip.
    ASSERT_TRUE(PollUntilDone(plain, asIs));
    EXPECT_EQ(asIs->responseHeader("Content-Encoding"), std::nullopt);
    EXPECT_EQ(asIs->responseHeader("Content-Length"), std::to_string(json.size()));
  }
}

TEST_F(EdgeServerTest, AChangedFileIsFetchedWholeAndKeptInstead) {
  StartNginx();
  EXPECT_EQ(Fetch("/revalidated/a.json", true), json);
  // The new text is longer on purpose of the check: nginx builds its ETag from modification time
  // and size, so the tag differs even when both writes fall within one second.
  const std::string changed = json + " and more";
  WriteFile(served / "revalidated" / "a.json", changed);
  EXPECT_EQ(Fetch("/revalidated/a.json", true), changed);
  EXPECT_EQ(Fetch("/revalidated/a.json"), changed);
  // The second 200 is the changed file fetched whole. The 304 after it shows that the new version
  // replaced the old entry.
  EXPECT_EQ(Statuses("/revalidated/a.json"), (std::vector<int>{200, 200, 304}));
  EXPECT_EQ(CacheFiles(".body").size(), 1u);  // the earlier body went with its record
}

TEST_F(EdgeServerTest, ADamagedEntryIsDroppedNeverServed) {
  StartNginx();
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& record, const std::filesystem::path& body)>
        damage;
    std::vector<int> statuses;  // of the fetch after the damage, and of one after that
  };
  // With a damaged body the record still supplies a validator, so the server says 304, the body
  // proves unusable and a second request brings a 200. With an unusable record there is nothing to
  // validate, so the 200 comes at once. The last 304 in each row shows that a sound entry was
  // stored again.
  const Case cases[] = {
      {"body cut short",
       [](const auto&, const auto& body) { std::filesystem::resize_file(body, 10); },
       {304, 200, 304}},
      {"body altered",
       [this](const auto&, const auto& body) {
         std::string bytes = json;
         // Changes one bit and leaves the length alone, so comparing sizes would not notice it.
         bytes[5] ^= 1;
         WriteFile(body, bytes);
       },
       {304, 200, 304}},
      {"body gone",
       [](const auto&, const auto& body) { std::filesystem::remove(body); },
       {304, 200, 304}},
      {"record not JSON",
       [](const auto& record, const auto&) { WriteFile(record, "{\"url\":"); },
       {200, 304}},
      {"record naming a file elsewhere",
       [](const auto& record, const auto&) {
         std::string text = ReadFile(record);
         // The searched text is 12 characters long, so this is where the file name itself begins.
         // The inserted "../" then points out of the cache folder.
         const auto at = text.find("\"bodyFile\":\"") + 12;
         text.insert(at, "../");
         WriteFile(record, text);
       },
       {200, 304}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets its own path, so its statuses start from an empty list. Fetch raises the
    // same counter, so the numbers skip: the first case uses 1, the second 5.
    const std::string path = fmt::format("/revalidated/{}.json", ++fetches);
    WriteFile(served / path.substr(1), json);
    EXPECT_EQ(Fetch(path), json);
    // With exactly one entry in the cache, the front record and the front body below belong
    // together.
    ASSERT_EQ(CacheFiles(".body").size(), 1u);
    c.damage(cache / CacheFiles(".json").front(), cache / CacheFiles(".body").front());
    EXPECT_EQ(Fetch(path), json);
    EXPECT_EQ(Fetch(path, true), json);
    // This 200 is the fetch before the damage.
    std::vector<int> statuses = {200};
    statuses.insert(statuses.end(), c.statuses.begin(), c.statuses.end());
    EXPECT_EQ(Statuses(path), statuses);
    // Removes the folder itself, not just its files. The same service goes on to the next case, so
    // it has to be able to store into a folder that is gone.
    std::filesystem::remove_all(cache.path());
  }
}

TEST_F(EdgeServerTest, RequestsSideBySideForOneAddressAreSafe) {
  StartNginx();
  // A second service (another process, say) shares the cache folder.
  CurlWebService other{WebSettings{.httpCacheFolder = cache.path()}};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::pair<CurlWebService*, std::shared_ptr<WebRequest>>> requests;
    for (int i = 0; i < 16; ++i) {
      // i % 2 picks the service and i % 4 < 2 the destination. For i from 0 to 3 that gives other
      // to file, web to file, other to memory and web to memory, so each pairing occurs four times
      // in a round.
      auto& service = i % 2 ? web : other;
      const auto destination = downloads / fmt::format("{}-{}", round, i) / "big.bin";
      requests.emplace_back(
          &service, i % 4 < 2 ? service.GetToFile(base + "/revalidated/big.bin", destination,
                                                  WebPurpose::Bundle)
                              : service.Get(base + "/revalidated/big.bin", WebPurpose::Bundle));
    }
    ASSERT_TRUE(PollUntil(web, [&] {
      // Requests of the second service need it to be polled as well, so the condition does that on
      // each pass.
      other.Poll();
      return std::ranges::all_of(requests, [](const auto& r) { return r.second->isDone(); });
    }));
    for (int i = 0; i < 16; ++i) {
      const auto& request = requests[i].second;
      EXPECT_EQ(request->error(), "") << i;
      const std::string body = request->info().kind == WebRequestKind::GetToFile
                                   ? ReadFile(request->info().destination)
                                   : request->text();
      // Compared inside EXPECT_TRUE so that a failure does not print a megabyte of body.
      EXPECT_TRUE(body == big) << i;
    }
  }
  const auto statuses = Statuses("/revalidated/big.bin");
  ASSERT_EQ(statuses.size(), 32u);
  // How the first round splits into 200 and 304 depends on timing, so it is left open. The second
  // starts only after the first is done, so the log entries from 16 on are its own, and all must
  // be answered from the cache.
  EXPECT_EQ(std::ranges::count(statuses.begin() + 16, statuses.end(), 304), 16);
  EXPECT_EQ(CacheFiles(".body").size(), 1u);
}

TEST_F(EdgeServerTest, RedirectsStayWithinALimitAndOnHttp) {
  StartNginx();
  // Fetch expects the final 200 and the body of the target, so the 301 has to be followed.
  EXPECT_EQ(Fetch("/moved"), json);
  struct Case {
    const char* path;
    const char* error;
  };
  const Case refused[] = {
      {"/loop", "Maximum (10) redirects followed"},
      {"/to-file", "file"},
      {"/to-ftp", "ftp"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.path);
    auto request = web.Get(base + c.path);
    ASSERT_TRUE(PollUntilDone(web, request));
    EXPECT_THAT(request->error(), HasSubstr(c.error));
  }
  // The first request and the 10 redirects that were followed make 11.
  EXPECT_EQ(Statuses("/loop").size(), 11u);
}

TEST_F(EdgeServerTest, HttpsWithAPrivateAuthorityGoesOverHttp2) {
  StartNginx(true);
  CurlWebService trusting{
      WebSettings{.httpCacheFolder = cache.path(), .caFile = authority->certificate()}};
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Fetch(trusting, "/gzipped/a.json"), json);
  // The 304 shows that answers received over https are kept and validated like those over http.
  EXPECT_EQ(Statuses("/gzipped/a.json"), (std::vector<int>{200, 304}));
  for (const auto& entry : nginx->AccessLog()) EXPECT_EQ(entry.protocol, "HTTP/2.0");

  // The system's authorities alone, or another private one, do not vouch for this server.
  TestAuthority other;
  ASSERT_EQ(other.error(), "");
  for (const auto& caFile : {std::filesystem::path(), other.certificate()}) {
    SCOPED_TRACE(caFile);
    // Has no cache folder, so the copy kept by the trusting service cannot stand in for a refused
    // connection.
    CurlWebService distrusting{WebSettings{.caFile = caFile}};
    auto request = distrusting.Get(base + "/gzipped/a.json");
    ASSERT_TRUE(PollUntilDone(distrusting, request));
    EXPECT_THAT(request->error(),
                HasSubstr("The server of " + base + "/gzipped/a.json is not trusted: "));
    EXPECT_THAT(request->error(), HasSubstr("certificate"));
  }
}

}  // namespace
}  // namespace platform
