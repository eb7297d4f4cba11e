#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "backends/backend_only.h"
#include "backends/web/partial_file.h"
#include "platform/web/web_request.h"

namespace platform {

// An answer kept by the cache: its headers as received and where its body lies.
struct CachedAnswer {
  std::string url;
  WebHeaders headers;
  std::chrono::system_clock::time_point receivedAt;
  std::string bodyFile;  // a name in the cache folder
  std::uint64_t bodySize = 0;
  std::uint32_t bodyCrc = 0;

  std::optional<std::string> etag() const { return FindHeader(headers, "ETag"); }
  std::optional<std::string> lastModified() const { return FindHeader(headers, "Last-Modified"); }
  // Usable without asking the server: within its max-age (less the Age it came with) and not
  // marked no-cache. A stale answer is always revalidated, never used as it is.
  bool IsFresh(std::chrono::system_clock::time_point now) const;
};

// Successful GET answers on disk, one per address: a record (JSON) naming a body file. Files are
// written beside and renamed into place, and a body file is named by its size and CRC, so that
// transfers running side by side (in this process or another) never see a half-written entry;
// a record or body that does not check out is dropped, never served.
class HttpCache {
 public:
  explicit HttpCache(std::filesystem::path folder);

  // Whether answers to the request may come from the cache: GETs over http and https.
  static bool Serves(const WebRequestInfo& info);

  // The kept answer for `url`, if any; a damaged record is dropped.
  std::optional<CachedAnswer> Find(const std::string& url) const;
  // The kept body, checked against its size and CRC; empty (and the entry dropped) when it is
  // damaged or was replaced meanwhile.
  std::optional<std::string> ReadBody(const CachedAnswer& answer) const;
  // The same, written into `file`; false when the body is no longer sound.
  bool CopyBody(const CachedAnswer& answer, PartialFile& file) const;

  // The request answered from `answer`: the body in memory or moved to the destination. Empty
  // when the kept body is damaged or gone, so that the caller asks the server afresh.
  std::optional<WebResponse> Answer(const CachedAnswer& answer, const WebRequestInfo& info) const;

  // Keeps a 200 answer whose headers allow it and that can be revalidated or used fresh;
  // otherwise forgets what was kept for `url`. `bodyFile` is linked (or copied) into the cache.
  void Keep(const std::string& url, const WebHeaders& headers, std::string_view body) const;
  void KeepFile(const std::string& url, const WebHeaders& headers,
                const std::filesystem::path& bodyFile, std::uint64_t size, std::uint32_t crc) const;
  // After a 304 for `answer`: the 304's headers replace the kept ones of the same names, and
  // the answer counts as received now. Returns the headers it is kept with.
  WebHeaders Renew(CachedAnswer answer, const WebHeaders& notModifiedHeaders) const;
  void Forget(const std::string& url) const;

 private:
  std::filesystem::path RecordPath(const std::string& url) const;
  void WriteRecord(const CachedAnswer& answer) const;
  // The body file of `url` with that content, or empty when it cannot be placed.
  std::string PlaceBody(const std::string& url, std::uint64_t size, std::uint32_t crc,
                        const std::function<bool(const std::filesystem::path&)>& write) const;
  void Drop(const CachedAnswer& answer) const;
  void DropDamaged(const CachedAnswer& answer) const;

  std::filesystem::path folder_;
};

}  // namespace platform
