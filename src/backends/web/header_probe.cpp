/*
 * Makes one blocking GET with a libcurl easy handle and returns the response code and headers. The
 * header callback fills the answer's list while the transfer runs, and the body callback breaks it
 * off at the first bytes. The write error this causes is therefore an expected end and not
 * reported.
 */
#include "backends/web/header_probe.h"

#include <curl/curl.h>

#include <memory>
#include <string_view>

namespace platform {
namespace {

// libcurl calls this for one complete header line at a time, without a terminating null. Returning
// less than the full size would abort the transfer.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& headers = *static_cast<WebHeaders*>(user);
  std::string_view line(data, size * count);
  // Each answer of a redirect chain starts with its status line; keep the last answer's headers.
  if (line.starts_with("HTTP/")) headers.clear();
  // The blank line that ends the headers has no colon and adds nothing. "ETag: abc" with its line
  // end gives the name "ETag" and the value "abc".
  if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    const auto first = value.find_first_not_of(" \t");
    const auto last = value.find_last_not_of(" \t\r\n");
    value = first == std::string_view::npos ? std::string_view()
                                            : value.substr(first, last - first + 1);
    headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
  }
  return size * count;
}

// Refusing the body ends the transfer once the headers are in.
std::size_t OnBody(char*, std::size_t, std::size_t, void*) { return 0; }

}  // namespace

ProbedAnswer ProbeHeaders(const std::string& url, const std::filesystem::path& caFile) {
  ProbedAnswer answer;
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(),
                                                                 &curl_easy_cleanup);
  if (!easy) return {.error = "cannot start a transfer"};
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // libcurl keeps a pointer to this list and does not copy it, so it has to live until the
  // transfer is over.
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> request(
      curl_slist_append(nullptr, "Accept-Encoding: gzip, br"), &curl_slist_free_all);
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  if (!caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 10'000L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 30'000L);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, request.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &answer.headers);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  const CURLcode result = curl_easy_perform(e);
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &answer.responseCode);
  // An answer without a body never reaches OnBody and ends with CURLE_OK. The error buffer is
  // preferred for its detail, but libcurl does not fill it for every failure.
  if (result != CURLE_OK && result != CURLE_WRITE_ERROR)
    answer.error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result);
  return answer;
}

}  // namespace platform
