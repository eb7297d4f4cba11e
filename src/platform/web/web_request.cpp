/*
 * Keeps the state of one transfer and looks up its headers. Progress reports update the byte count
 * and fraction until Complete stores the response, which Abort also goes through; from then on
 * done_ turns further reports, completions and aborts into no-ops.
 */
#include "platform/web/web_request.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace platform {

bool SameHeaderName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::span<const std::uint8_t> WebRequest::bytes() const {
  const auto& body = response_.body;
  return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

std::optional<std::string> FindHeader(const WebHeaders& headers, std::string_view name) {
  for (const auto& header : headers) {
    if (SameHeaderName(header.name, name)) return header.value;
  }
  return std::nullopt;
}

std::optional<std::string> WebRequest::responseHeader(std::string_view name) const {
  return FindHeader(response_.headers, name);
}

void WebRequest::Abort() {
  if (done_) return;
  CancelTransfer();
  // Passes on the count so far, because Complete overwrites downloadedBytes_ with the response's
  // value.
  Complete(WebResponse{.error = "Request aborted", .downloadedBytes = downloadedBytes_});
}

void WebRequest::ReportProgress(std::uint64_t downloaded,
                                std::optional<std::uint64_t> expectedTotal) {
  if (done_) return;
  downloadedBytes_ = downloaded;
  if (expectedTotal && *expectedTotal > 0) {
    // Capped at the total, so 120 bytes received of 100 announced still gives 1.
    progress_ = static_cast<float>(std::min(downloaded, *expectedTotal)) /
                static_cast<float>(*expectedTotal);
  }
}

void WebRequest::Complete(WebResponse response) {
  if (done_) return;
  done_ = true;
  downloadedBytes_ = response.downloadedBytes;
  // A failed or aborted request keeps the last fraction reported.
  if (response.error.empty()) progress_ = 1.0f;
  response_ = std::move(response);
}

}  // namespace platform
