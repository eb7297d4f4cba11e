#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/web_service.h"

namespace platform {

// How FakeWebService answers one address.
struct FakeWebResponse {
  long status = 200;
  std::string body;
  // A transport failure in place of an answer; an HTTP error status needs none, its error
  // is the status line ("HTTP/1.1 404 Not Found").
  std::string error;
  // Sent as they are; "Content-Length" is added with the body's size when missing.
  WebHeaders headers;
  // The status of a size request (HEAD) when it differs, as from a server that refuses them.
  std::optional<long> headStatus;
  // Poll() calls that pass before the request completes; progress climbs evenly meanwhile.
  int delayPolls = 0;
};

// Scripted web transfers for tests. Requests complete only inside Poll(), in the order they
// were sent, so a test steps them frame by frame. An address without a script answers 404.
class FakeWebService : public WebService {
 public:
  void SetResponse(std::string url, FakeWebResponse response);

  std::shared_ptr<WebRequest> Send(WebRequestInfo info) override;
  void Poll() override;

  // Every request sent, in order.
  const std::vector<WebRequestInfo>& requests() const { return sent_; }
  std::size_t RequestCount(std::string_view url) const;
  // Requests neither finished nor released by their owners.
  std::size_t PendingCount() const;

 private:
  class Request;
  struct Pending {
    std::weak_ptr<Request> request;
    FakeWebResponse response;
    int pollsSeen = 0;
  };

  static WebResponse Outcome(const WebRequestInfo& info, const FakeWebResponse& scripted);

  std::map<std::string, FakeWebResponse, std::less<>> scripts_;
  std::vector<WebRequestInfo> sent_;
  std::vector<Pending> pending_;
};

}  // namespace platform
