#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// How a front server, object store or CDN should serve one kind of file of a packed tree.
struct HostingRule {
  std::string pattern;  // path under the tree root; "*" matches any characters, "/" included
  std::string kind;     // what the files are, for people: "bundle", "document", ...
  std::string contentType;
  std::string cacheControl;
  // The longest a cache may hand the file out without asking the server again.
  long maxFreshSeconds = 0;
  // Whether the files may be sent gzip or br encoded: text yes; bundles, pictures and streams
  // are sent as they are.
  bool compressible = false;
};

// The cache policy of a packed tree, first matching rule first. Bundles lie at a fixed path per
// name and a new version replaces the file there (the manifest bundle names the versions), so
// neither may be kept without asking: they revalidate on every use, which costs a 304 while
// unchanged. Documents and language files are short-lived, pictures and streams last a day.
const std::vector<HostingRule>& HostingPolicy();

// The rule for a path under the tree root ("Datasets/a.json"); nullptr for a path no rule
// covers.
const HostingRule* HostingRuleFor(std::string_view path);

}  // namespace app
