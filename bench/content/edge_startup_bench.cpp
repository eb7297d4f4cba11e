// Time from the start to the main scene from nginx over https with HTTP/2 against the same over
// plain HTTP/1.1, both behind a relay that holds every answer 50 ms, measured in turn in each
// round. TLS costs a handshake of its own; one multiplexed connection, reused by every request,
// has to make up for it. Each start-up is a first one: fresh storage and no kept answers.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <string>

#include "startup_content.h"
#include "support/delay_line.h"
#include "support/nginx_server.h"
#include "support/temporary_folder.h"
#include "support/test_authority.h"

namespace {

using namespace startup_bench;
using testing_support::DelayLine;
using testing_support::NginxServer;

constexpr auto kAnswerDelay = std::chrono::milliseconds(50);
constexpr int kFps = 240;

// The tree as an edge serves it: validators on, documents compressed.
std::string ServerBlock(const std::filesystem::path& root, const std::string& listen) {
  return fmt::format(
      "server {{\n  {}\n  root {};\n  etag on;\n  gzip on;\n  gzip_types application/json;\n"
      "  types {{ application/json json; image/jpeg jpg; }}\n}}\n",
      listen, root.string());
}

int PortOf(const std::string& url) { return std::stoi(url.substr(url.rfind(':') + 1)); }

void BM_StartupOverHttpsAgainstHttp(benchmark::State& state) {
  testing_support::TemporaryFolder served;
  WriteServedContent(served.path());
  testing_support::TestAuthority authority;
  if (!authority.error().empty()) return state.SkipWithError(authority.error().c_str());
  NginxServer plain(ServerBlock(served.path(), "listen 127.0.0.1:@PORT@;"));
  NginxServer secure(ServerBlock(
      served.path(),
      fmt::format("listen 127.0.0.1:@PORT@ ssl http2;\n  ssl_certificate {};\n"
                  "  ssl_certificate_key {};",
                  authority.serverCertificate().string(), authority.serverKey().string())));
  if (!plain.error().empty()) return state.SkipWithError(plain.error().c_str());
  if (!secure.error().empty()) return state.SkipWithError(secure.error().c_str());
  DelayLine farPlain(PortOf(plain.url()), kAnswerDelay);
  DelayLine farSecure(PortOf(secure.url()), kAnswerDelay);
  const platform::WebSettings trusting{.caFile = authority.certificate()};

  double httpTotal = 0, httpsTotal = 0;
  for (auto _ : state) {
    const double http = StartToMainScene(farPlain.url("http"), kFps);
    const double https = StartToMainScene(farSecure.url("https"), kFps, trusting);
    if (http < 0 || https < 0) {
      state.SkipWithError("a start-up never reached the main scene");
      break;
    }
    state.SetIterationTime(https / 1000.0);
    httpTotal += http;
    httpsTotal += https;
  }
  using benchmark::Counter;
  state.counters["https_h2_ms"] = Counter(httpsTotal, Counter::kAvgIterations);
  state.counters["http_1_1_ms"] = Counter(httpTotal, Counter::kAvgIterations);
  state.counters["ratio"] = httpTotal > 0 ? httpsTotal / httpTotal : 0.0;
}
BENCHMARK(BM_StartupOverHttpsAgainstHttp)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
