#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "backends/backend_only.h"

namespace platform {

// What an answer's Cache-Control allows a private cache to do with it.
struct CacheControl {
  bool noStore = false;         // keep nothing of it
  bool noCache = false;         // keep it, but ask the server before every use
  bool mustRevalidate = false;  // never use it stale (this cache never does anyway)
  std::optional<std::chrono::seconds> maxAge;

  // Directives compare without regard to case; unknown ones and a max-age that is no number
  // are ignored, as the rules for caches say.
  static CacheControl Parse(std::string_view header);
};

}  // namespace platform
