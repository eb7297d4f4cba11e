#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "platform/web/web_request.h"

namespace platform {

// What one purpose of request may take. A body past `maxBytes` (announced or received) fails the
// request as too large; a transfer still running after `deadline` fails however fast bytes come.
struct WebBudget {
  std::uint64_t maxBytes = 0;
  std::chrono::seconds deadline{0};  // zero: no deadline, only the stall timeout
};

struct WebSettings {
  // Longest wait for a connection to be made.
  std::chrono::milliseconds connectTimeout{10'000};
  // A transfer that receives no byte for this long fails; zero waits forever.
  std::chrono::seconds stallTimeout{15};
  // Connections open at once over all hosts; further transfers wait their turn.
  long maxConnections = 64;
  // Where answers are kept with their validators, so that a repeated fetch becomes a
  // conditional request; empty: nothing is kept.
  std::filesystem::path httpCacheFolder;
  // Certificates of the authorities trusted for https besides the system's; empty: the system's
  // alone. Certificates are always checked.
  std::filesystem::path caFile;

  // Documents are small and the start-up waits for them; media and bundles may be large and
  // are fetched while the user waits for that one piece of content.
  WebBudget document{.maxBytes = 8ull << 20, .deadline = std::chrono::seconds(30)};
  WebBudget picture{.maxBytes = 32ull << 20, .deadline = std::chrono::seconds(120)};
  WebBudget media{.maxBytes = 512ull << 20, .deadline = std::chrono::minutes(30)};
  WebBudget bundle{.maxBytes = 512ull << 20, .deadline = std::chrono::minutes(30)};

  const WebBudget& BudgetFor(WebPurpose purpose) const {
    switch (purpose) {
      case WebPurpose::Picture:
        return picture;
      case WebPurpose::Media:
        return media;
      case WebPurpose::Bundle:
        return bundle;
      case WebPurpose::Document:
        break;
    }
    return document;
  }
};

}  // namespace platform
