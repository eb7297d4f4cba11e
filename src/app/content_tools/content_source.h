#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backends/web/curl_web_service.h"

namespace app {

struct FetchResult {
  enum class Status { Found, Missing, Failed };
  Status status = Status::Failed;
  std::vector<std::uint8_t> bytes;
  std::string error;  // why it is missing or failed
};

// A content server tree to read files from, by their path under its root ("Datasets/a.json").
class ContentSource {
 public:
  virtual ~ContentSource() = default;
  // `purpose` sets the size and time a server may take for it.
  virtual FetchResult Fetch(std::string_view path, platform::WebPurpose purpose) = 0;
};

// A tree in a folder. Paths that lead out of it are refused.
class FolderContentSource : public ContentSource {
 public:
  explicit FolderContentSource(std::filesystem::path root) : root_(std::move(root)) {}
  FetchResult Fetch(std::string_view path, platform::WebPurpose purpose) override;

 private:
  std::filesystem::path root_;
};

// A tree served over HTTP under a root address; each fetch waits for its answer.
class HttpContentSource : public ContentSource {
 public:
  explicit HttpContentSource(std::string root, const platform::WebSettings& web = {})
      : root_(std::move(root)), web_(web) {}
  FetchResult Fetch(std::string_view path, platform::WebPurpose purpose) override;
  // The paths fetched so far that the server had, in name order.
  const std::set<std::string>& foundPaths() const { return foundPaths_; }

 private:
  std::string root_;
  std::set<std::string> foundPaths_;
  platform::CurlWebService web_;
};

}  // namespace app
