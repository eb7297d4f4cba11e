/*
 * Holds the table that ties path patterns to content type, cache header and freshness limit, and
 * finds the first row that matches a path.
 */
#include "app/content_tools/hosting_policy.h"

#include <fnmatch.h>

namespace app {
namespace {

// Each number repeats the max-age in its header text below, so change both together: the limit is
// compared with the lifetime a server really sends.
constexpr long kShortLived = 60;
constexpr long kADay = 86400;
constexpr const char* kRevalidate = "no-cache";
constexpr const char* kShortLivedControl = "max-age=60, must-revalidate";
constexpr const char* kADayControl = "max-age=86400";

}  // namespace

const std::vector<HostingRule>& HostingPolicy() {
  static const std::vector<HostingRule> rules = {
      {"Android/AssetBundles/*", "bundle", "application/octet-stream", kRevalidate, 0},
      {"LanguageData/*.version", "language file", "text/plain", kShortLivedControl, kShortLived,
       true},
      {"LanguageData/*.json", "language file", "application/json", kShortLivedControl, kShortLived,
       true},
      {"*.json", "document", "application/json", kShortLivedControl, kShortLived, true},
      {"*.png", "picture", "image/png", kADayControl, kADay},
      {"*.jpg", "picture", "image/jpeg", kADayControl, kADay},
      {"*.jpeg", "picture", "image/jpeg", kADayControl, kADay},
      {"Streams/*.mp4", "stream", "video/mp4", kADayControl, kADay},
      {"Streams/*.webm", "stream", "video/webm", kADayControl, kADay},
      {"Streams/*.mov", "stream", "video/quicktime", kADayControl, kADay},
      {"Streams/*.wav", "stream", "audio/wav", kADayControl, kADay},
      {"Streams/*.mp3", "stream", "audio/mpeg", kADayControl, kADay},
      {"Streams/*.ogg", "stream", "audio/ogg", kADayControl, kADay},
  };
  return rules;
}

const HostingRule* HostingRuleFor(std::string_view path) {
  // fnmatch needs a terminated string, which a view does not promise. Flags 0 let "*" cross "/".
  const std::string text(path);
  for (const HostingRule& rule : HostingPolicy())
    if (::fnmatch(rule.pattern.c_str(), text.c_str(), 0) == 0) return &rule;
  return nullptr;
}

}  // namespace app
