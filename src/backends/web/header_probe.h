#pragma once

#include <filesystem>
#include <string>

#include "backends/backend_only.h"
#include "platform/web/web_request.h"

namespace platform {

// The answer to a GET as a device or edge sees it, headers only.
struct ProbedAnswer {
  long responseCode = 0;  // 0 when there was no answer
  WebHeaders headers;     // of the last answer when redirects were followed
  std::string error;      // why there was no answer; empty otherwise
};

// Sends a GET for `url` that accepts gzip and br, as browsers and edges do, and stops at the
// first body byte: what matters is how the file is served, not its bytes. Redirects are
// followed within a limit, to http and https only. Certificates are checked, against the
// authorities in `caFile` too when one is given.
ProbedAnswer ProbeHeaders(const std::string& url, const std::filesystem::path& caFile = {});

}  // namespace platform
