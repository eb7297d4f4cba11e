/*
 * Renders the hosting policy in two forms, a JSON list of header rules and an nginx server block.
 * Both walk HostingPolicy() from first to last and keep its order, because the first matching rule
 * decides in either form. The functions only build and return text; writing it to disk is left to
 * the caller.
 */
#include "app/content_tools/hosting_files.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <set>

#include "app/content_tools/hosting_policy.h"
#include "platform/json/json_mapper.h"

namespace app {
namespace {

// One policy rule as headers.json shows it; the freshness limit and the compressible flag are left
// out.
struct HeaderRule {
  std::string pattern;
  std::string kind;
  std::string contentType;
  std::string cacheControl;
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("pattern", &HeaderRule::pattern),
                      platform::JsonField("kind", &HeaderRule::kind),
                      platform::JsonField("contentType", &HeaderRule::contentType),
                      platform::JsonField("cacheControl", &HeaderRule::cacheControl));
};

struct HeaderRules {
  std::string note;
  std::vector<HeaderRule> rules;
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("note", &HeaderRules::note),
                      platform::JsonField("rules", &HeaderRules::rules));
};

// The pattern as an anchored nginx regular expression: "*" any characters, the rest literal.
std::string NginxRegex(std::string_view pattern) {
  // Policy patterns are relative to the tree root while nginx matches a URI that starts with a
  // slash, hence "^/". "*.json" becomes "^/.*\.json$"; unescaped, the dot would match any
  // character.
  std::string regex = "^/";
  for (const char c : pattern) {
    if (c == '*')
      regex += ".*";
    else if (std::string_view(".^$|?+()[]{}\\").find(c) != std::string_view::npos)
      regex += std::string("\\") + c;
    else
      regex += c;
  }
  return regex + "$";
}

}  // namespace

std::string HostingHeadersJson() {
  HeaderRules document{
      .note =
          "Paths under the tree root; '*' matches any characters, '/' included; the first "
          "matching rule applies. Files no rule matches are not part of the tree.",
      .rules = {}};
  for (const HostingRule& rule : HostingPolicy())
    document.rules.push_back({rule.pattern, rule.kind, rule.contentType, rule.cacheControl});
  return platform::ToJson(document, platform::JsonStyle::Pretty) + "\n";
}

std::string HostingNginxConf() {
  // Several rules share a content type, so a set names each one once in gzip_types.
  std::set<std::string> compressed;
  for (const HostingRule& rule : HostingPolicy())
    if (rule.compressible) compressed.insert(rule.contentType);
  std::string locations;
  // nginx takes the first regular expression location that matches, so the order written here is
  // the precedence. The empty types block switches off the extension map, which leaves
  // default_type to decide. Doubled braces are how fmt writes a single one.
  for (const HostingRule& rule : HostingPolicy())
    locations += fmt::format(
        "    # {}\n"
        "    location ~ \"{}\" {{\n"
        "        types {{ }}\n"
        "        default_type {};\n"
        "        add_header Cache-Control \"{}\" always;\n"
        "    }}\n",
        rule.kind, NginxRegex(rule.pattern), rule.contentType, rule.cacheControl);
  // "^~" stops nginx before it tries the regular expressions; without it /hosting/headers.json
  // would match the "*.json" location and be served.
  return fmt::format(
      "# Serves a published content tree with its cache policy (headers.json beside this file).\n"
      "# Put it in the http block of nginx.conf (include), set root to the published tree and\n"
      "# listen/server_name (and TLS) to your host.\n"
      "server {{\n"
      "    listen 8080;\n"
      "    server_name _;\n"
      "    root /srv/content;\n"
      "\n"
      "    # Validators make a repeated fetch a 304; bundles and documents rely on them.\n"
      "    etag on;\n"
      "    if_modified_since exact;\n"
      "    # JSON and text shrink well; bundles, pictures and streams are sent as they are.\n"
      "    gzip on;\n"
      "    gzip_vary on;\n"
      "    gzip_min_length 256;\n"
      "    gzip_types {};\n"
      "\n"
      "    # How the tree is hosted and what packed it is not content.\n"
      "    location ^~ /{}/ {{ return 404; }}\n"
      "    location = /.packed-files {{ return 404; }}\n"
      "\n"
      "{}"
      "}}\n",
      fmt::join(compressed, " "), kHostingFolder, locations);
}

}  // namespace app
