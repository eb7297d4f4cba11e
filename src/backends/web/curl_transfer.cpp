#include "backends/web/curl_transfer.h"

#include <fmt/format.h>

#include <string_view>

namespace platform {
namespace {

// libcurl's timers may fire a little before the time set; a stall or a connection timeout
// ends a transfer well before or after the deadline.
constexpr std::chrono::milliseconds kTimerSlack{50};

std::string_view PurposeName(WebPurpose purpose) {
  switch (purpose) {
    case WebPurpose::Picture:
      return "a picture";
    case WebPurpose::Media:
      return "a video or sound";
    case WebPurpose::Bundle:
      return "a bundle";
    case WebPurpose::Document:
      break;
  }
  return "a document";
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

CurlTransfer::CurlTransfer(TransferId id, WebRequestInfo info, const WebSettings& settings)
    : id_(id),
      info_(std::move(info)),
      budget_(settings.BudgetFor(info_.purpose)),
      easy_(curl_easy_init()) {
  if (!easy_) {
    startError_ = "Cannot create a transfer for " + info_.url;
    return;
  }
  if (info_.kind == WebRequestKind::GetToFile) {
    file_ = std::make_unique<PartialFile>(info_.destination);
    startError_ = file_->error();
  }
  Configure(settings);
}

CurlTransfer::~CurlTransfer() {
  if (easy_) curl_easy_cleanup(easy_);
}

void CurlTransfer::Configure(const WebSettings& settings) {
  curl_easy_setopt(easy_, CURLOPT_URL, info_.url.c_str());
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(settings.connectTimeout.count()));
  if (settings.stallTimeout.count() > 0) {
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(settings.stallTimeout.count()));
  }
  if (budget_.deadline.count() > 0)
    curl_easy_setopt(
        easy_, CURLOPT_TIMEOUT_MS,
        static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(budget_.deadline).count()));
  // A size request only reads the announced size, which may well be past the limit of a body.
  if (info_.kind != WebRequestKind::Head && budget_.maxBytes > 0)
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(budget_.maxBytes));
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  if (info_.kind == WebRequestKind::Head) curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
}

std::size_t CurlTransfer::OnBody(char* data, std::size_t, std::size_t size, void* self) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  const std::string_view chunk(data, size);
  // libcurl refuses an announced size past the limit; this holds a body without one to it.
  if (transfer.budget_.maxBytes > 0 && transfer.downloaded_ + size > transfer.budget_.maxBytes) {
    transfer.tooLarge_ = true;
    transfer.body_ = {};  // nothing of it is of use
    return 0;
  }
  if (transfer.file_) {
    if (!transfer.file_->Write(chunk)) return 0;  // libcurl stops with a write error
  } else {
    transfer.body_.append(chunk);
  }
  transfer.downloaded_ += size;
  transfer.progressChanged_ = true;
  return size;
}

std::size_t CurlTransfer::OnHeader(char* data, std::size_t, std::size_t size, void* self) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  const auto line = Trim(std::string_view(data, size));
  if (line.starts_with("HTTP/")) {
    // A new response (after a redirect or an interim answer) replaces the previous headers.
    transfer.statusLine_ = line;
    transfer.headers_.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    transfer.headers_.push_back(
        {std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
  }
  return size;
}

std::optional<TransferProgress> CurlTransfer::TakeProgress() {
  if (!progressChanged_) return std::nullopt;
  progressChanged_ = false;
  return TransferProgress{downloaded_, AnnouncedSize()};
}

std::optional<std::uint64_t> CurlTransfer::AnnouncedSize() const {
  curl_off_t length = -1;
  if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK ||
      length < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(length);
}

WebResponse CurlTransfer::Finish(CURLcode result) {
  WebResponse response;
  response.downloadedBytes = downloaded_;
  if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response.responseCode);

  if (!startError_.empty()) {
    response.error = startError_;
  } else if (result != CURLE_OK) {
    response.error = TransferError(result);
  } else if (response.responseCode >= 400) {
    response.error =
        statusLine_.empty() ? "HTTP error " + std::to_string(response.responseCode) : statusLine_;
  } else if (auto shortfall = ShortfallError(); !shortfall.empty()) {
    response.error = std::move(shortfall);
  } else if (file_ && !file_->Commit()) {
    response.error = file_->error();
  }
  file_.reset();  // drops the temporary unless it was committed
  response.headers = std::move(headers_);
  if (info_.kind == WebRequestKind::Get) response.body = std::move(body_);
  return response;
}

// libcurl itself fails a short HTTP body; this also holds for any other source.
std::string CurlTransfer::ShortfallError() const {
  if (info_.kind == WebRequestKind::Head) return {};
  const auto announced = AnnouncedSize();
  if (!announced || *announced == downloaded_) return {};
  std::string error = "Received ";
  error += std::to_string(downloaded_);
  error += " of ";
  error += std::to_string(*announced);
  error += " bytes";
  return error;
}

std::string CurlTransfer::TransferError(CURLcode result) const {
  if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED)
    return fmt::format("The body is larger than the {} bytes allowed for {}", budget_.maxBytes,
                       PurposeName(info_.purpose));
  if (result == CURLE_OPERATION_TIMEDOUT && budget_.deadline.count() > 0 &&
      std::chrono::steady_clock::now() - created_ + kTimerSlack >= budget_.deadline)
    return fmt::format("Not finished within the {} s allowed for {}", budget_.deadline.count(),
                       PurposeName(info_.purpose));
  // A failed file write says more than libcurl's generic write error.
  if (result == CURLE_WRITE_ERROR && file_ && !file_->error().empty()) return file_->error();
  if (errorBuffer_[0] != '\0') return errorBuffer_;
  return curl_easy_strerror(result);
}

}  // namespace platform
