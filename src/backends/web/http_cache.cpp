/*
 * Keeps web answers in a folder as a JSON record, named by the CRC of the address, and a separate
 * body file. Keep and KeepFile place the body first and write its record after it. Find reads a
 * record back, and Answer serves the body only when its size and CRC match the record; a copy that
 * does not match is dropped and the caller has to ask the server. Renew updates the record after a
 * 304 and leaves the body as it is.
 */
#include "backends/web/http_cache.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "backends/web/cache_control.h"
#include "platform/checksum.h"
#include "platform/log.h"

namespace platform {
namespace {

using Clock = std::chrono::system_clock;

// Read and checked in pieces, so that a large bundle is never held whole.
constexpr std::size_t kPiece = 1 << 20;

// Every Cache-Control header, as one list of directives.
CacheControl ControlOf(const WebHeaders& headers) {
  std::string joined;
  for (const auto& header : headers) {
    if (!SameHeaderName(header.name, "Cache-Control")) continue;
    if (!joined.empty()) joined += ',';
    joined += header.value;
  }
  return CacheControl::Parse(joined);
}

// A missing, negative or unreadable Age counts as 0. Reading stops at the first character that is
// no digit, so "12x" gives 12.
std::chrono::seconds AgeOf(const WebHeaders& headers) {
  const auto age = FindHeader(headers, "Age");
  long long seconds = 0;
  if (!age || std::from_chars(age->data(), age->data() + age->size(), seconds).ec != std::errc() ||
      seconds < 0)
    return std::chrono::seconds(0);
  return std::chrono::seconds(seconds);
}

// Worth keeping: allowed, and either usable fresh or askable about.
bool Keepable(const WebHeaders& headers) {
  const auto control = ControlOf(headers);
  if (control.noStore) return false;
  // Without an ETag or Last-Modified there is nothing to ask the server about, so such an answer
  // is of use only while fresh: "max-age=60" qualifies, "max-age=0" or "no-cache, max-age=60" does
  // not.
  return FindHeader(headers, "ETag") || FindHeader(headers, "Last-Modified") ||
         (control.maxAge && control.maxAge->count() > 0 && !control.noCache);
}

// Headers that describe one connection, not the answer.
bool PerConnection(std::string_view name) {
  for (const char* hop : {"Connection", "Keep-Alive", "Transfer-Encoding", "Proxy-Connection"})
    if (SameHeaderName(name, hop)) return true;
  return false;
}

WebHeaders KeptHeaders(const WebHeaders& headers) {
  WebHeaders kept;
  for (const auto& header : headers)
    if (!PerConnection(header.name)) kept.push_back(header);
  return kept;
}

// AnswerFromJson reads the same keys back, so the two must change together. Headers are stored as
// pairs in an array, which keeps their order and repeated names.
nlohmann::json RecordJson(const CachedAnswer& answer) {
  nlohmann::json headers = nlohmann::json::array();
  for (const auto& header : answer.headers) headers.push_back({header.name, header.value});
  return {{"url", answer.url},
          {"receivedAt", std::chrono::duration_cast<std::chrono::milliseconds>(
                             answer.receivedAt.time_since_epoch())
                             .count()},
          {"headers", std::move(headers)},
          {"bodyFile", answer.bodyFile},
          {"bodySize", answer.bodySize},
          {"bodyCrc", answer.bodyCrc}};
}

// A missing key or a value of the wrong type throws and ends as an empty result, which Find treats
// as a damaged entry.
std::optional<CachedAnswer> AnswerFromJson(const nlohmann::json& json) {
  try {
    CachedAnswer answer;
    answer.url = json.at("url").get<std::string>();
    answer.receivedAt =
        Clock::time_point(std::chrono::milliseconds(json.at("receivedAt").get<std::int64_t>()));
    for (const auto& header : json.at("headers"))
      answer.headers.push_back({header.at(0).get<std::string>(), header.at(1).get<std::string>()});
    answer.bodyFile = json.at("bodyFile").get<std::string>();
    answer.bodySize = json.at("bodySize").get<std::uint64_t>();
    answer.bodyCrc = json.at("bodyCrc").get<std::uint32_t>();
    // A body file is a plain name inside the cache folder, whatever the record says.
    if (answer.bodyFile.empty() || answer.bodyFile.find('/') != std::string::npos ||
        answer.bodyFile.starts_with('.'))
      return std::nullopt;
    return answer;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

bool CachedAnswer::IsFresh(Clock::time_point now) const {
  const auto control = ControlOf(headers);
  if (control.noCache || !control.maxAge) return false;
  // The age on arrival counts too: with max-age=60 and Age 20, an answer is fresh at 30 s after
  // receipt (50 < 60) and stale from 40 s on.
  return now - receivedAt + AgeOf(headers) < *control.maxAge;
}

HttpCache::HttpCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool HttpCache::Serves(const WebRequestInfo& info) {
  return info.kind != WebRequestKind::Head &&
         (info.url.starts_with("http://") || info.url.starts_with("https://"));
}

// An empty result means that the kept body is missing or damaged and the request must go to the
// server. A failure to write the destination is instead a final outcome, returned in the
// response's error.
std::optional<WebResponse> HttpCache::Answer(const CachedAnswer& answer,
                                             const WebRequestInfo& info) const {
  WebResponse response{
      .responseCode = 200, .headers = answer.headers, .downloadedBytes = answer.bodySize};
  if (info.kind != WebRequestKind::GetToFile) {
    auto body = ReadBody(answer);
    if (!body) return std::nullopt;
    response.body = std::move(*body);
    return response;
  }
  PartialFile file(info.destination);
  // CopyBody fails for either side; when the file has no error of its own, the kept copy was at
  // fault. The early return leaves the file uncommitted.
  if (file.error().empty() && !CopyBody(answer, file) && file.error().empty()) return std::nullopt;
  if (file.error().empty()) file.Commit();
  response.error = file.error();
  return response;
}

std::filesystem::path HttpCache::RecordPath(const std::string& url) const {
  // Padded to eight digits, so a CRC of 0x1a2b gives "00001a2b.json".
  return folder_ / fmt::format("{:08x}.json", Crc32(BytesOf(url)));
}

std::optional<CachedAnswer> HttpCache::Find(const std::string& url) const {
  const auto record = RecordPath(url);
  std::ifstream in(record, std::ios::binary);
  if (!in) return std::nullopt;
  // The last argument turns exceptions off: bad JSON comes back as a discarded value.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  auto answer = json.is_discarded() ? std::nullopt : AnswerFromJson(json);
  if (!answer) {
    Log::Warning("Dropped a damaged entry of the web cache: " + record.string());
    std::error_code ec;
    std::filesystem::remove(record, ec);
    return std::nullopt;
  }
  if (answer->url != url) return std::nullopt;  // another address of the same CRC
  return answer;
}

std::optional<std::string> HttpCache::ReadBody(const CachedAnswer& answer) const {
  std::ifstream in(folder_ / answer.bodyFile, std::ios::binary);
  if (!in) return std::nullopt;  // replaced by a newer answer meanwhile
  std::string body(std::istreambuf_iterator<char>(in), {});
  // The size is compared first, so a body cut short is refused without computing its CRC.
  if (body.size() != answer.bodySize || Crc32(BytesOf(body)) != answer.bodyCrc) {
    DropDamaged(answer);
    return std::nullopt;
  }
  return body;
}

// The check comes after the last piece, so on false `file` may already hold part of a bad body and
// must not be committed.
bool HttpCache::CopyBody(const CachedAnswer& answer, PartialFile& file) const {
  std::ifstream in(folder_ / answer.bodyFile, std::ios::binary);
  if (!in) return false;
  std::vector<char> piece(kPiece);
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  while (in) {
    // A short read sets the stream's fail bit but still delivers bytes, so gcount tells how many
    // count. A body of 2.5 MiB takes reads of 1, 1 and 0.5 MiB, and the last one ends the loop.
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const std::string_view read(piece.data(), static_cast<std::size_t>(in.gcount()));
    if (read.empty()) break;
    if (!file.Write(read)) return false;
    size += read.size();
    // Carrying the CRC from piece to piece gives that of the whole body, which is what the record
    // holds.
    crc = Crc32(BytesOf(read), crc);
  }
  if (size == answer.bodySize && crc == answer.bodyCrc) return true;
  DropDamaged(answer);
  return false;
}

void HttpCache::Keep(const std::string& url, const WebHeaders& headers,
                     std::string_view body) const {
  // An answer that may not be kept also displaces the earlier one for this address.
  if (!Keepable(headers)) return Forget(url);
  const auto crc = Crc32(BytesOf(body));
  const auto name = PlaceBody(url, body.size(), crc, [&](const std::filesystem::path& target) {
    PartialFile file(target);
    return file.error().empty() && file.Write(body) && file.Commit();
  });
  if (!name.empty()) WriteRecord({url, KeptHeaders(headers), Clock::now(), name, body.size(), crc});
}

// `size` and `crc` must describe `bodyFile`; they go into the record without the file being read,
// and a mismatch would show only when the body is next served.
void HttpCache::KeepFile(const std::string& url, const WebHeaders& headers,
                         const std::filesystem::path& bodyFile, std::uint64_t size,
                         std::uint32_t crc) const {
  if (!Keepable(headers)) return Forget(url);
  const auto name = PlaceBody(url, size, crc, [&](const std::filesystem::path& target) {
    // A link costs no space; across file systems the body is copied.
    const auto beside = TemporaryBeside(target, ".link");
    std::error_code ec;
    // A link shares its bytes with the caller's file, so a change made in place there changes the
    // kept body too; the CRC is then compared when it is served.
    std::filesystem::create_hard_link(bodyFile, beside, ec);
    if (ec) {
      ec.clear();
      std::filesystem::copy_file(bodyFile, beside, ec);
    }
    // Renaming replaces a body already kept under this name, where creating the link directly at
    // the target would fail.
    if (!ec) std::filesystem::rename(beside, target, ec);
    if (ec) std::filesystem::remove(beside, ec);
    return !ec;
  });
  if (!name.empty()) WriteRecord({url, KeptHeaders(headers), Clock::now(), name, size, crc});
}

std::string HttpCache::PlaceBody(
    const std::string& url, std::uint64_t size, std::uint32_t crc,
    const std::function<bool(const std::filesystem::path&)>& write) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // Size and CRC in the name give a changed body a file of its own, so the one an earlier record
  // points to is not overwritten. Record "00001a2b", 512 bytes and CRC 0xbeef give
  // "00001a2b-512-0000beef.body".
  const auto name = fmt::format("{}-{}-{:08x}.body", RecordPath(url).stem().string(), size, crc);
  if (write(folder_ / name)) return name;
  Log::Warning("Cannot keep " + url + " in the web cache " + folder_.string());
  return {};
}

void HttpCache::WriteRecord(const CachedAnswer& answer) const {
  // Read before the record is replaced, since only the old record names the old body.
  const auto earlier = Find(answer.url);
  PartialFile record(RecordPath(answer.url));
  if (!record.error().empty() || !record.Write(RecordJson(answer).dump()) || !record.Commit()) {
    Log::Warning("Cannot keep " + answer.url + " in the web cache: " + record.error());
    return;
  }
  std::error_code ec;
  // The old body goes only once the new record is in place. After Renew, or when the same body
  // arrives again, both records name one file, which must stay.
  if (earlier && earlier->bodyFile != answer.bodyFile)
    std::filesystem::remove(folder_ / earlier->bodyFile, ec);
}

WebHeaders HttpCache::Renew(CachedAnswer answer, const WebHeaders& notModifiedHeaders) const {
  // A 304 carries no body, so what describes the body stays as kept.
  WebHeaders renewed = KeptHeaders(notModifiedHeaders);
  std::erase_if(renewed, [](const WebHeader& header) {
    return SameHeaderName(header.name, "Content-Length") ||
           SameHeaderName(header.name, "Content-Encoding");
  });
  // Old headers are removed for all names first and the new ones added afterwards, so that two
  // headers of one name in the 304 both survive.
  for (const auto& header : renewed)
    std::erase_if(answer.headers,
                  [&](const WebHeader& kept) { return SameHeaderName(kept.name, header.name); });
  answer.headers.insert(answer.headers.end(), renewed.begin(), renewed.end());
  if (Keepable(answer.headers)) {
    // Freshness counts from the confirmation, no longer from the first receipt.
    answer.receivedAt = Clock::now();
    WriteRecord(answer);
  } else {
    // The new headers may forbid keeping, for instance with no-store. This deletes the body, so a
    // caller that needs it must have read it before calling Renew.
    Forget(answer.url);
  }
  return answer.headers;
}

// Find supplies the name of the body file and leaves alone a record that belongs to another
// address with the same CRC.
void HttpCache::Forget(const std::string& url) const {
  if (auto answer = Find(url)) Drop(*answer);
}

void HttpCache::Drop(const CachedAnswer& answer) const {
  std::error_code ec;
  // The record goes first, so that an interruption between the two steps does not leave it
  // pointing to a removed body.
  std::filesystem::remove(RecordPath(answer.url), ec);
  std::filesystem::remove(folder_ / answer.bodyFile, ec);
}

void HttpCache::DropDamaged(const CachedAnswer& answer) const {
  Log::Warning("Dropped the web cache's damaged copy of " + answer.url);
  Drop(answer);
}

}  // namespace platform
