// `orvanta run` against the packed sample behind nginx as an edge serves it: TLS from a private
// authority, HTTP/2, gzip and the packed tree's own hosting/nginx.conf.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>

#include "content_tree_fixture.h"
#include "orvanta_process.h"
#include "support/nginx_server.h"
#include "support/test_authority.h"

namespace app {
namespace {

using namespace testing_cli;
using testing_support::NginxAccess;
using testing_support::TestAuthority;

// Serves the packed tree over TLS with a certificate from a test authority and runs the built
// program against it. Members are destroyed in reverse order, so nginx goes before the authority
// whose certificate and key paths its configuration names.
class HttpsEdgeRunTest : public testing_content::PackedSample {
 protected:
  // The base SetUp has to be called by hand, since this override replaces it. A fatal failure in
  // here makes GoogleTest skip the test body, so the tests can use nginx without checking the
  // pointer.
  void SetUp() override {
    PackedSample::SetUp();
    ASSERT_EQ(authority.error(), "");
    // fmt fills the two {} with the certificate and key paths and leaves @PORT@ in the text as it
    // stands.
    nginx = std::make_unique<testing_support::NginxServer>(GeneratedServerBlock(fmt::format(
        "listen 127.0.0.1:@PORT@ ssl http2;\n    ssl_certificate {};\n    ssl_certificate_key {};",
        authority.serverCertificate().string(), authority.serverKey().string())));
    ASSERT_EQ(nginx->error(), "");
  }

  // Both the data folder and the log path are the same for each call within a test, so a second
  // call starts with what the first one stored. The caller picks the authority to trust through
  // caFile, and extra arguments go at the end.
  ProcessResult Run(const std::filesystem::path& caFile, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"run",
                                     "--server",
                                     nginx->url("https"),
                                     "--ca-file",
                                     caFile.string(),
                                     "--data",
                                     (folder / "data").string(),
                                     "--log-json",
                                     (folder / "log.jsonl").string(),
                                     "--debug",
                                     "--unpaced",
                                     "--until-scene",
                                     "Main"};
    args.insert(args.end(), more.begin(), more.end());
    return RunOrvanta(args);
  }
  // What the last run registered, as its log says, but whether the news were shown yet: that
  // the user's doing.
  std::vector<std::string> Registered() const {
    std::vector<std::string> lines;
    for (auto& message : LogMessages(folder / "log.jsonl")) {
      if (!message.starts_with("Registry: ")) continue;
      // Lines ending in ", shown" and ", not shown yet" are cut to the same text, so two runs
      // compare equal even if the news were shown in between. Neither ending is a suffix of the
      // other, so their order here does not matter.
      for (const std::string_view seen : {", shown", ", not shown yet"})
        if (message.ends_with(seen)) message.resize(message.size() - seen.size());
      lines.push_back(message);
    }
    return lines;
  }
  // Bytes nginx sent for the requests from the `from`th on.
  std::uint64_t BytesSent(std::size_t from) const {
    const auto log = nginx->AccessLog();
    // Clamping the start to the log's size makes a too large index an empty range: with 40
    // entries, from = 45 gives 0. The 64-bit start value keeps the sum 64 bits wide.
    return std::accumulate(
        log.begin() + static_cast<long>(std::min(from, log.size())), log.end(), std::uint64_t{0},
        [](std::uint64_t sum, const NginxAccess& entry) { return sum + entry.bytesSent; });
  }

  TestAuthority authority;
  std::unique_ptr<testing_support::NginxServer> nginx;
};

TEST_F(HttpsEdgeRunTest, ASecondStartUpTransfersAlmostNothing) {
  const ProcessResult first = Run(authority.certificate());
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.out.find("active scene: Main"), std::string::npos) << first.out;
  const auto registered = Registered();
  ASSERT_FALSE(registered.empty());
  // Kept for its size too, which marks where the second run's requests begin in the same access
  // log.
  const auto firstLog = nginx->AccessLog();
  ASSERT_FALSE(firstLog.empty());
  for (const auto& entry : firstLog) EXPECT_EQ(entry.protocol, "HTTP/2.0") << entry.path;
  const std::uint64_t firstBytes = BytesSent(0);

  const ProcessResult second = Run(authority.certificate());
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.out.find("active scene: Main"), std::string::npos) << second.out;
  EXPECT_EQ(Registered(), registered);
  const std::uint64_t secondBytes = BytesSent(firstLog.size());
  // The second start may cost at most a fiftieth of the first: after 5,000,000 bytes, up to
  // 100,000 pass. Multiplying avoids the rounding of an integer division.
  EXPECT_LE(secondBytes * 50, firstBytes) << secondBytes << " bytes after " << firstBytes;
  RecordProperty("first_bytes", std::to_string(firstBytes));
  RecordProperty("second_bytes", std::to_string(secondBytes));
  // A 304 is the answer to a revalidated file that has not changed; it carries no body, which is
  // what keeps the second start small.
  for (const auto& entry : nginx->AccessLog())
    EXPECT_TRUE(entry.status == 200 || entry.status == 304) << entry.path << " " << entry.status;
}

TEST_F(HttpsEdgeRunTest, AServerCertifiedByAnotherAuthorityIsRefused) {
  // A second authority that did not sign the server's certificate; the server itself is the same
  // as in the other tests.
  TestAuthority other;
  ASSERT_EQ(other.error(), "");
  const ProcessResult run = Run(other.certificate());
  // The start-up goes on without content, as with a server that is down.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Registered().back(), "Registry: Datasets: none stored");
  EXPECT_NE(run.err.find("[error] The content server at " + nginx->url("https") +
                         " cannot be reached: The server of " + nginx->url("https")),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("is not trusted: SSL certificate problem"), std::string::npos) << run.err;
}

TEST_F(HttpsEdgeRunTest, TheEdgeCheckTrustsTheAuthorityItIsGiven) {
  // The two checks differ only in --ca-file, so the different outcome comes down to the authority
  // given.
  const ProcessResult trusted = RunOrvanta(
      {"check", nginx->url("https"), "--edge", "--ca-file", authority.certificate().string()});
  EXPECT_EQ(trusted.exitCode, 0) << trusted.out << trusted.err;
  EXPECT_NE(trusted.out.find(nginx->url("https") + ": no problems found"), std::string::npos)
      << trusted.out;

  const ProcessResult refused = RunOrvanta({"check", nginx->url("https"), "--edge"});
  // Unlike run, which exits with 0 and logs the refusal to its error output, check exits with 1
  // and names the problem in its normal output.
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.out.find("is not trusted: SSL certificate problem"), std::string::npos)
      << refused.out;
}

}  // namespace
}  // namespace app
