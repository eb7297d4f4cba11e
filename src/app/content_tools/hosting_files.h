#pragma once

#include <string>
#include <string_view>

namespace app {

// The folder of a packed tree that holds how to host it; not meant to be published.
inline constexpr std::string_view kHostingFolder = "hosting";

// "hosting/headers.json": the cache policy (HostingPolicy) as rules of path pattern, Content-Type
// and Cache-Control, first match first, for object stores and CDNs that set headers per path.
std::string HostingHeadersJson();

// "hosting/nginx.conf": a server block serving the published tree with the same policy, ETags on
// and gzip for JSON and text.
std::string HostingNginxConf();

}  // namespace app
