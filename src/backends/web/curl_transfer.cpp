#include "backends/web/curl_transfer.h"

#include <fmt/format.h>

#include <string_view>

#include "platform/checksum.h"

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

CurlTransfer::CurlTransfer(TransferId id, WebRequestInfo info, const WebSettings& settings,
                           const HttpCache* cache, std::optional<CachedAnswer> revalidated)
    : id_(id),
      info_(std::move(info)),
      budget_(settings.BudgetFor(info_.purpose)),
      easy_(curl_easy_init()),
      cache_(cache),
      revalidated_(std::move(revalidated)) {
  if (!easy_) {
    startError_ = "Cannot create a transfer for " + info_.url;
    return;
  }
  if (info_.kind == WebRequestKind::GetToFile) {
    file_ = std::make_unique<PartialFile>(info_.destination);
    startError_ = file_->error();
  }
  Configure(settings);
  if (revalidated_) AskConditionally();
}

CurlTransfer::~CurlTransfer() {
  if (easy_) curl_easy_cleanup(easy_);
  curl_slist_free_all(requestHeaders_);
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
  // Peers are always checked; a private authority is trusted on top of the system's ones.
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caFile.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, settings.caFile.c_str());
  // HTTP/2 where the server offers it; a new transfer waits for a connection being made to the
  // same server rather than opening its own, so that transfers share one multiplexed connection.
  curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  curl_easy_setopt(easy_, CURLOPT_PIPEWAIT, 1L);
  // Documents compress well; bundles, pictures and media are sent as they are. A size request
  // wants the size of the file itself.
  if (info_.purpose == WebPurpose::Document && info_.kind != WebRequestKind::Head)
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "gzip, br");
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

void CurlTransfer::AskConditionally() {
  if (const auto etag = revalidated_->etag())
    requestHeaders_ = curl_slist_append(requestHeaders_, ("If-None-Match: " + *etag).c_str());
  if (const auto modified = revalidated_->lastModified())
    requestHeaders_ =
        curl_slist_append(requestHeaders_, ("If-Modified-Since: " + *modified).c_str());
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, requestHeaders_);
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
  if (transfer.cache_)
    transfer.crc_ =
        Crc32(std::span(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size()),
              transfer.crc_);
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
    // Only the first colon splits a header, so a value such as "12:30" stays whole. The blank line
    // that ends the headers has no colon and is ignored.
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
  // An encoded body's announced size is that of the compressed bytes, not of the body.
  return TransferProgress{downloaded_, Encoded() ? std::nullopt : AnnouncedSize()};
}

bool CurlTransfer::Encoded() const {
  const auto encoding = FindHeader(headers_, "Content-Encoding");
  return encoding && *encoding != "identity";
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
  } else if (response.responseCode == 304 && revalidated_) {
    response.headers = std::move(headers_);
    return AnswerFromCache(std::move(response));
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
  if (cache_ && response.error.empty() && response.responseCode == 200) KeepInCache(response);
  return response;
}

WebResponse CurlTransfer::AnswerFromCache(WebResponse notModified) {
  file_.reset();  // the kept body goes to the destination instead
  auto answer = cache_->Answer(*revalidated_, info_);
  if (!answer) {
    mustRepeat_ = true;
    return notModified;
  }
  answer->headers = cache_->Renew(*revalidated_, notModified.headers);
  return *std::move(answer);
}

void CurlTransfer::KeepInCache(const WebResponse& response) const {
  if (info_.kind == WebRequestKind::GetToFile)
    cache_->KeepFile(info_.url, response.headers, info_.destination, downloaded_, crc_);
  else
    cache_->Keep(info_.url, response.headers, response.body);
}

// libcurl itself fails a short HTTP body; this also holds for any other source. An encoded body
// is compared by its bytes as they came, which are what the announced size counts.
std::string CurlTransfer::ShortfallError() const {
  if (info_.kind == WebRequestKind::Head) return {};
  const auto announced = AnnouncedSize();
  std::uint64_t received = downloaded_;
  if (curl_off_t wire = 0;
      Encoded() && curl_easy_getinfo(easy_, CURLINFO_SIZE_DOWNLOAD_T, &wire) == CURLE_OK)
    received = static_cast<std::uint64_t>(wire);
  if (!announced || *announced == received) return {};
  std::string error = "Received ";
  error += std::to_string(received);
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
  if (result == CURLE_PEER_FAILED_VERIFICATION)
    return fmt::format("The server of {} is not trusted: {}", info_.url,
                       errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(result));
  // A failed file write says more than libcurl's generic write error.
  if (result == CURLE_WRITE_ERROR && file_ && !file_->error().empty()) return file_->error();
  if (errorBuffer_[0] != '\0') return errorBuffer_;
  return curl_easy_strerror(result);
}

}  // namespace platform
