// 200 files of 100 KB from a loopback server that holds every answer for 50 ms, fetched side
// by side through CurlWebService and, in the same run, through the curl command line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/web/curl_web_service.h"
#include "support/curl_command.h"
#include "support/temporary_folder.h"
#include "support/test_web_server.h"

namespace {

constexpr int kFiles = 200;
constexpr std::size_t kFileSize = 100 * 1024;
constexpr auto kAnswerDelay = std::chrono::milliseconds(50);

using Clock = std::chrono::steady_clock;
using testing_support::TemporaryFolder;
using testing_support::TestWebServer;

std::string FilePath(int i) { return "/files/" + std::to_string(i) + ".bin"; }

void WriteServedFiles(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "files");
  for (int i = 0; i < kFiles; ++i) {
    std::string content(kFileSize, static_cast<char>('a' + i % 26));
    std::ofstream(root / FilePath(i).substr(1), std::ios::binary) << content;
  }
}

// Polls like a frame loop running at 1 kHz; false when a download failed.
bool FetchThroughService(platform::WebService& web, const TestWebServer& server,
                         const std::filesystem::path& out) {
  std::vector<std::shared_ptr<platform::WebRequest>> requests;
  for (int i = 0; i < kFiles; ++i) {
    requests.push_back(web.GetToFile(server.url(FilePath(i)), out / (std::to_string(i) + ".bin")));
  }
  const auto done = [&] {
    return std::ranges::all_of(requests, [](const auto& r) { return r->isDone(); });
  };
  for (web.Poll(); !done(); web.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return std::ranges::all_of(requests, [](const auto& r) { return r->error().empty(); });
}

// The same files through the curl command line, all side by side.
bool FetchThroughCurlCommand(const TestWebServer& server, const std::filesystem::path& out) {
  std::vector<std::string> args = {"--parallel", "--parallel-max", std::to_string(kFiles)};
  for (int i = 0; i < kFiles; ++i)
    args.insert(args.end(),
                {"-o", (out / (std::to_string(i) + ".bin")).string(), server.url(FilePath(i))});
  return testing_support::RunCurl(std::move(args));
}

void BM_Fetch200FilesSideBySide(benchmark::State& state) {
  TemporaryFolder served;
  TemporaryFolder downloads;
  WriteServedFiles(served.path());
  // Threads for both clients' connections at once: kept-alive ones hold theirs.
  TestWebServer server(served.path(), {.threads = 4 * kFiles});
  server.SetDelay(kAnswerDelay);
  // With fresh_service:1 every round builds a new service, so no connection is reused from
  // the round before, as with the command, which starts anew each time.
  const bool freshService = state.range(0) == 1;
  const platform::WebSettings settings{.maxConnections = kFiles};
  auto web = std::make_unique<platform::CurlWebService>(settings);
  std::filesystem::create_directories(downloads / "command");

  double serviceTotal = 0.0;
  double commandTotal = 0.0;
  for (auto _ : state) {
    if (freshService) web.reset();  // the old service's shutdown is not timed
    auto start = Clock::now();
    if (!web) web = std::make_unique<platform::CurlWebService>(settings);
    if (!FetchThroughService(*web, server, downloads / "service")) {
      state.SkipWithError("a download through CurlWebService failed");
      break;
    }
    const double service = testing_support::MillisecondsSince(start);

    start = Clock::now();
    if (!FetchThroughCurlCommand(server, downloads / "command")) {
      state.SkipWithError("the curl command failed");
      break;
    }
    const double command = testing_support::MillisecondsSince(start);

    state.SetIterationTime(service / 1000.0);
    serviceTotal += service;
    commandTotal += command;
  }
  using benchmark::Counter;
  state.counters["service_ms"] = Counter(serviceTotal, Counter::kAvgIterations);
  state.counters["curl_cli_ms"] = Counter(commandTotal, Counter::kAvgIterations);
  state.counters["ratio"] = commandTotal > 0 ? serviceTotal / commandTotal : 0.0;
}
BENCHMARK(BM_Fetch200FilesSideBySide)
    ->ArgName("fresh_service")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
