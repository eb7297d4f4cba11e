#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/web_request.h"

namespace app {

// What is wrong with how a file of a content tree is served, against the cache policy
// (HostingPolicy), one line per mistake: a missing or wrong Content-Type, a lifetime longer than
// the policy allows (or "immutable" where the file must revalidate), no validator (ETag or
// Last-Modified), a content encoding on a file that must be sent as it is. `path` is under the
// tree root; a path no rule covers has nothing to check.
std::vector<std::string> CheckServedHeaders(std::string_view path,
                                            const platform::WebHeaders& headers);

// Asks the server at `root` for each path as an edge would (accepting gzip and br) and checks
// each answer with CheckServedHeaders; `caFile` adds a private authority for https.
std::vector<std::string> CheckEdge(const std::string& root, const std::set<std::string>& paths,
                                   const std::filesystem::path& caFile = {});

}  // namespace app
