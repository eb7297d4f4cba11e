#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

// A misbehaviour of the server for one path. The parts combine: a delay comes first, then
// the drop, the status or the cut body.
struct Fault {
  std::chrono::milliseconds delay{0};    // wait this long before answering
  bool drop = false;                     // close the connection without any answer
  int status = 0;                        // answer this status and a short body instead
  std::optional<std::size_t> cutAfter;   // send this many body bytes, announcing all of them
  std::optional<std::size_t> holdAfter;  // send this many body bytes, then wait for Release
  bool endless = false;  // after the file, bytes at full speed without end, no size announced
  std::optional<std::chrono::milliseconds> dripEvery;  // the body one byte per this interval

  static Fault Delay(std::chrono::milliseconds delay) { return {.delay = delay}; }
  static Fault Drop() { return {.drop = true}; }
  static Fault Status(int code) { return {.status = code}; }
  static Fault CutAfter(std::size_t bytes) { return {.cutAfter = bytes}; }
  static Fault HoldAfter(std::size_t bytes) { return {.holdAfter = bytes}; }
  static Fault Endless() { return {.endless = true}; }
  static Fault Drip(std::chrono::milliseconds every) { return {.dripEvery = every}; }
};

// An HTTP server on 127.0.0.1 serving the folder tree `root` (GET and HEAD, 404 for what is
// missing), with faults per path, a delay for every answer and request counts. It picks a
// free port, listens once constructed and stops when destroyed. Paths are the request paths
// ("/Datasets/a.json"); every method of it may be called while requests are served.
class TestWebServer {
 public:
  struct Options {
    // Connections served at once; a kept-alive connection holds its thread.
    std::size_t threads = 128;
  };

  explicit TestWebServer(std::filesystem::path root);
  TestWebServer(std::filesystem::path root, Options options);
  ~TestWebServer();
  TestWebServer(const TestWebServer&) = delete;
  TestWebServer& operator=(const TestWebServer&) = delete;

  // "http://127.0.0.1:<port>", without a trailing slash.
  std::string url() const;
  // url() followed by `path`, which starts with "/".
  std::string url(std::string_view path) const;
  int port() const;
  const std::filesystem::path& root() const;

  void SetFault(std::string path, Fault fault);
  void ClearFault(std::string_view path);
  // Lets the answers held by a HoldAfter fault on `path` send the rest of their body.
  void Release(std::string_view path);
  // Every answer waits this long first (on top of a path's own delay).
  void SetDelay(std::chrono::milliseconds delay);

  // Requests received for `path`, of one method ("GET", "HEAD") or of any.
  std::size_t RequestCount(std::string_view path, std::string_view method) const;
  std::size_t RequestCount(std::string_view path) const;
  void ResetCounts();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
