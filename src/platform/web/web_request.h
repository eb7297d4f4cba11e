#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class WebRequestKind {
  Get,        // body kept in memory, read as bytes or text
  GetToFile,  // body streamed into `WebRequestInfo::destination`
  Head,       // response headers only
};

// What a body is fetched for. Each purpose has its own size limit and deadline (`WebSettings`),
// so a server that sends without end or trickles fails the request instead of the application.
enum class WebPurpose {
  Document,  // JSON documents, language and version files
  Picture,   // target, module and news pictures
  Media,     // videos and sounds fetched whole
  Bundle,    // content bundles and the manifest bundle
};

// What the caller asked for.
struct WebRequestInfo {
  WebRequestKind kind = WebRequestKind::Get;
  std::string url;
  std::filesystem::path destination;  // GetToFile only
  WebPurpose purpose = WebPurpose::Document;
};

struct WebHeader {
  std::string name;
  std::string value;
};
using WebHeaders = std::vector<WebHeader>;

// Header names compare without regard to case.
bool SameHeaderName(std::string_view a, std::string_view b);
// The first header of that name.
std::optional<std::string> FindHeader(const WebHeaders& headers, std::string_view name);

// The outcome of a finished transfer, handed by a service to its request.
struct WebResponse {
  long responseCode = 0;  // HTTP status; 0 when there was none (file:// or no answer)
  std::string error;      // empty on success
  std::string body;       // empty for Head and GetToFile
  WebHeaders headers;     // of the last response when redirects were followed
  std::uint64_t downloadedBytes = 0;
};

// The caller's handle on one transfer. Its state changes only inside the owning service's
// Poll() (and in Abort(), which the caller does itself), so frame-stepped code reads a value
// that holds for the whole frame. Releasing the last owner cancels a running transfer.
class WebRequest {
 public:
  virtual ~WebRequest() = default;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const WebRequestInfo& info() const { return info_; }
  bool isDone() const { return done_; }
  // Fraction of the body received, 0 to 1; exactly 1 once done without error. Stays 0 until
  // the end when the size is not announced.
  float progress() const { return progress_; }
  // Empty on success. An HTTP error status gives its status line ("HTTP/1.1 404 Not Found"),
  // a transport failure the transport's own text.
  const std::string& error() const { return response_.error; }
  long responseCode() const { return response_.responseCode; }
  const std::string& text() const { return response_.body; }
  std::span<const std::uint8_t> bytes() const;
  // First header of that name, compared without regard to case.
  std::optional<std::string> responseHeader(std::string_view name) const;
  const WebHeaders& responseHeaders() const { return response_.headers; }
  std::uint64_t downloadedBytes() const { return downloadedBytes_; }

  // Stops the transfer; the request is done at once with the error "Request aborted".
  void Abort();

 protected:
  explicit WebRequest(WebRequestInfo info) : info_(std::move(info)) {}

  // For the owning service, inside its Poll().
  void ReportProgress(std::uint64_t downloaded, std::optional<std::uint64_t> expectedTotal);
  void Complete(WebResponse response);

 private:
  // Releases whatever the service holds for the transfer; called once, before completion.
  virtual void CancelTransfer() = 0;

  WebRequestInfo info_;
  bool done_ = false;
  float progress_ = 0.0f;
  std::uint64_t downloadedBytes_ = 0;
  WebResponse response_;
};

}  // namespace platform
