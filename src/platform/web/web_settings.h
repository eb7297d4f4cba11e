#pragma once

#include <chrono>

namespace platform {

struct WebSettings {
  // Longest wait for a connection to be made.
  std::chrono::milliseconds connectTimeout{10'000};
  // A transfer that receives no byte for this long fails; zero waits forever.
  std::chrono::seconds stallTimeout{15};
  // Connections open at once over all hosts; further transfers wait their turn.
  long maxConnections = 64;
};

}  // namespace platform
