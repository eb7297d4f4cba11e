#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace app {

class ContentServer;

// The sample content for a run without a content server of its own: the authoring folder packed
// into a temporary folder and served on loopback for as long as the object lives.
class SampleServer {
 public:
  // Templates may name assets of `shippedAssets`.
  SampleServer(const std::filesystem::path& authoringFolder,
               const std::filesystem::path& shippedAssets);
  ~SampleServer();
  SampleServer(const SampleServer&) = delete;
  SampleServer& operator=(const SampleServer&) = delete;

  // Empty when the sample is served; otherwise every problem, one per line.
  const std::string& error() const { return error_; }
  // "http://127.0.0.1:<port>"
  std::string url() const;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<ContentServer> server_;
  std::string error_;
};

}  // namespace app
