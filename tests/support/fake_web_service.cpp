/*
 * Answers web requests from scripted responses without a network. Send records the request, copies
 * the script for its address and queues both; nothing finishes until Poll, which counts down the
 * scripted delay, reports progress and completes the request with the response that Outcome
 * builds. The queue holds requests weakly, so a caller that lets go of one abandons it.
 */
#include "support/fake_web_service.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "backends/web/partial_file.h"

namespace platform {
namespace {

// The error statuses a script is likely to use; others get a status line without a phrase.
std::string_view ReasonPhrase(long status) {
  static constexpr std::pair<long, std::string_view> kPhrases[] = {
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {408, "Request Timeout"},
      {429, "Too Many Requests"},
      {500, "Internal Server Error"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
  };
  const auto found = std::ranges::find(kPhrases, status, &std::pair<long, std::string_view>::first);
  return found != std::end(kPhrases) ? found->second : std::string_view();
}

// A status with no known phrase ends after the number: 418 gives "HTTP/1.1 418".
std::string StatusLine(long status) {
  std::string line = "HTTP/1.1 ";
  line += std::to_string(status);
  if (const auto reason = ReasonPhrase(status); !reason.empty()) {
    line += ' ';
    line += reason;
  }
  return line;
}

bool HasHeader(const WebHeaders& headers, std::string_view name) {
  return std::ranges::any_of(headers,
                             [name](const WebHeader& h) { return SameHeaderName(h.name, name); });
}

}  // namespace

// Makes the base class's completion and progress calls public so that Poll can drive a request
// from outside.
class FakeWebService::Request : public WebRequest {
 public:
  explicit Request(WebRequestInfo info) : WebRequest(std::move(info)) {}
  using WebRequest::Complete;
  using WebRequest::ReportProgress;

 private:
  void CancelTransfer() override {}  // Poll() skips requests that are done
};

void FakeWebService::SetResponse(std::string url, FakeWebResponse response) {
  scripts_.insert_or_assign(std::move(url), std::move(response));
}

std::shared_ptr<WebRequest> FakeWebService::Send(WebRequestInfo info) {
  // Recorded before `info` is moved into the request below.
  sent_.push_back(info);
  const auto script = scripts_.find(info.url);
  // The script is copied now, so a later SetResponse for the same address does not change a
  // request already sent.
  auto response = script != scripts_.end() ? script->second
                                           : FakeWebResponse{.status = 404, .body = "Not Found"};
  auto request = std::make_shared<Request>(std::move(info));
  pending_.push_back({request, std::move(response)});
  return request;
}

void FakeWebService::Poll() {
  // Drops entries that were released, cancelled or have just completed, and keeps the rest in the
  // order sent.
  std::erase_if(pending_, [](Pending& entry) {
    const auto request = entry.request.lock();
    if (!request || request->isDone()) return true;
    const auto& scripted = entry.response;
    // With a delay of 2 and a body of 300 bytes, the first poll reports 100, the second 200, and
    // the third completes the request. Dividing by the delay plus one keeps progress short of the
    // full size until then.
    if (entry.pollsSeen++ < scripted.delayPolls) {
      if (request->info().kind == WebRequestKind::Head) return false;  // no body to count
      const auto size = static_cast<std::uint64_t>(scripted.body.size());
      const auto polls = static_cast<std::uint64_t>(scripted.delayPolls) + 1;
      request->ReportProgress(size * static_cast<std::uint64_t>(entry.pollsSeen) / polls, size);
      return false;
    }
    request->Complete(Outcome(request->info(), scripted));
    return true;
  });
}

WebResponse FakeWebService::Outcome(const WebRequestInfo& info, const FakeWebResponse& scripted) {
  // A transport failure carries no status, headers or body.
  if (!scripted.error.empty()) return {.error = scripted.error};
  const long status = info.kind == WebRequestKind::Head && scripted.headStatus
                          ? *scripted.headStatus
                          : scripted.status;
  WebResponse response{.responseCode = status, .headers = scripted.headers};
  // Added for HEAD as well, where it is how the caller learns the size without a body.
  if (!HasHeader(response.headers, "Content-Length")) {
    response.headers.push_back({"Content-Length", std::to_string(scripted.body.size())});
  }
  if (status >= 400) response.error = StatusLine(status);
  if (info.kind == WebRequestKind::Head) return response;
  response.downloadedBytes = scripted.body.size();
  // A GET keeps the body in memory even with an error status. The remaining kind writes it to the
  // destination file, and only on success, so an error status leaves that file untouched; a failed
  // write or commit becomes the response's error.
  if (info.kind == WebRequestKind::Get) {
    response.body = scripted.body;
  } else if (response.error.empty()) {
    PartialFile file(info.destination);
    if (!file.Write(scripted.body) || !file.Commit()) response.error = file.error();
  }
  return response;
}

std::size_t FakeWebService::RequestCount(std::string_view url) const {
  return static_cast<std::size_t>(
      std::ranges::count_if(sent_, [url](const WebRequestInfo& info) { return info.url == url; }));
}

std::size_t FakeWebService::PendingCount() const {
  // Applies the same test as Poll, because released or finished entries stay queued until the next
  // Poll removes them.
  return static_cast<std::size_t>(std::ranges::count_if(pending_, [](const Pending& entry) {
    const auto request = entry.request.lock();
    return request && !request->isDone();
  }));
}

}  // namespace platform
