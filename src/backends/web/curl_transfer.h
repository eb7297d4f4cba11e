#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backends/backend_only.h"
#include "backends/web/http_cache.h"
#include "backends/web/partial_file.h"
#include "platform/web/web_request.h"
#include "platform/web/web_settings.h"

namespace platform {

using TransferId = std::uint64_t;

struct TransferProgress {
  std::uint64_t downloaded = 0;
  std::optional<std::uint64_t> expectedTotal;
};

// One libcurl easy transfer. Created, driven and destroyed on the transfer worker's thread;
// libcurl's callbacks write only into this object, which lives until the handle is removed.
// With a cache, a successful answer is kept there; with a kept answer to revalidate, the
// request is conditional and a 304 is answered from the cache.
class CurlTransfer {
 public:
  CurlTransfer(TransferId id, WebRequestInfo info, const WebSettings& settings,
               const HttpCache* cache = nullptr, std::optional<CachedAnswer> revalidated = {});
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  TransferId id() const { return id_; }
  CURL* handle() const { return easy_; }
  // Set when the transfer cannot start; its response is then ready at once.
  const std::string& startError() const { return startError_; }

  // The progress when bytes arrived since the last call.
  std::optional<TransferProgress> TakeProgress();
  // The outcome once libcurl reports `result`; a GetToFile body is moved into place here.
  WebResponse Finish(CURLcode result);
  // After Finish(): the server confirmed a kept answer that is no longer sound; the request
  // must be sent again without conditions.
  bool mustRepeat() const { return mustRepeat_; }
  const WebRequestInfo& info() const { return info_; }

 private:
  static std::size_t OnBody(char* data, std::size_t one, std::size_t size, void* self);
  static std::size_t OnHeader(char* data, std::size_t one, std::size_t size, void* self);
  void Configure(const WebSettings& settings);
  void AskConditionally();
  bool Encoded() const;
  std::optional<std::uint64_t> AnnouncedSize() const;
  WebResponse AnswerFromCache(WebResponse notModified);
  void KeepInCache(const WebResponse& response) const;
  std::string TransferError(CURLcode result) const;
  std::string ShortfallError() const;

  const TransferId id_;
  WebRequestInfo info_;
  WebBudget budget_;
  const std::chrono::steady_clock::time_point created_ = std::chrono::steady_clock::now();
  CURL* easy_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  const HttpCache* cache_;
  std::optional<CachedAnswer> revalidated_;
  curl_slist* requestHeaders_ = nullptr;
  std::string startError_;
  std::unique_ptr<PartialFile> file_;
  std::string body_;
  std::string statusLine_;
  WebHeaders headers_;
  std::uint64_t downloaded_ = 0;
  std::uint32_t crc_ = 0;  // of the body as received, for the cache
  bool progressChanged_ = false;
  bool tooLarge_ = false;
  bool mustRepeat_ = false;
};

}  // namespace platform
