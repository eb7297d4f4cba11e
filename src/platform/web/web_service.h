#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/web/web_request.h"

namespace platform {

// Web transfers for the engine. Requests run side by side; their results reach the callers
// only through Poll(), which the frame loop calls once per frame on the main thread.
class WebService {
 public:
  virtual ~WebService() = default;

  virtual std::shared_ptr<WebRequest> Send(WebRequestInfo info) = 0;
  // Hands the results that arrived since the last call to their requests.
  virtual void Poll() = 0;

  std::shared_ptr<WebRequest> Get(std::string url, WebPurpose purpose = WebPurpose::Document) {
    return Send({.kind = WebRequestKind::Get, .url = std::move(url), .purpose = purpose});
  }
  // The file appears at `destination` (folders created) only when the whole body arrived;
  // it replaces any file there.
  std::shared_ptr<WebRequest> GetToFile(std::string url, std::filesystem::path destination,
                                        WebPurpose purpose = WebPurpose::Document) {
    return Send({.kind = WebRequestKind::GetToFile,
                 .url = std::move(url),
                 .destination = std::move(destination),
                 .purpose = purpose});
  }
  std::shared_ptr<WebRequest> Head(std::string url) {
    return Send({.kind = WebRequestKind::Head, .url = std::move(url)});
  }
};

}  // namespace platform
