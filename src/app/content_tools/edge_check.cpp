/*
 * Compares the headers a server sends for published files with the hosting policy and reports each
 * difference as one line of text. CheckEdge probes the paths one after another and hands the
 * headers of each 200 answer to CheckServedHeaders. That looks up the rule for the path and tests
 * type, lifetime, validators and encoding independently, so one file can yield several lines. No
 * state is kept between calls, and an empty result means no mistake was found.
 */
#include "app/content_tools/edge_check.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

#include "app/content_tools/hosting_policy.h"
#include "backends/web/header_probe.h"
#include "content_store/records/scene_utilities.h"
#include "platform/ascii_case.h"

namespace app {
namespace {

std::string_view Trimmed(std::string_view text) {
  // A blank text has no first character to find, and substr would throw on npos, so it ends here
  // with an empty view.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// What a Cache-Control value lets a cache do.
struct CacheLifetime {
  std::optional<long> freshSeconds;  // none when the value sets no lifetime
  bool immutable = false;
};

// Shared caches (the edge) take s-maxage over max-age; no-cache and no-store mean none.
CacheLifetime ReadCacheControl(std::string_view value) {
  CacheLifetime lifetime;
  std::optional<long> maxAge, sharedMaxAge;
  bool revalidate = false;
  std::size_t start = 0;
  // The bound is inclusive and the walk ends by stepping past the size: in "max-age=60,
  // must-revalidate" (27 characters) the comma at 10 moves start to 11, and the last piece moves
  // it to 28. An empty value gives one empty directive, which matches no name.
  while (start <= value.size()) {
    std::size_t end = value.find(',', start);
    if (end == std::string_view::npos) end = value.size();
    const std::string directive = platform::AsciiLower(Trimmed(value.substr(start, end - start)));
    start = end + 1;
    const auto equals = directive.find('=');
    const std::string name(Trimmed(directive.substr(0, equals)));
    // The whole text after "=" has to be a number: 60, bare or in double quotes, gives 60, while
    // 60s, an overflowing number or a missing "=" gives none.
    auto seconds = [&]() -> std::optional<long> {
      if (equals == std::string::npos) return std::nullopt;
      std::string_view number = Trimmed(std::string_view(directive).substr(equals + 1));
      if (number.size() >= 2 && number.front() == '"') number = number.substr(1, number.size() - 2);
      long parsed = 0;
      const auto [end, error] = std::from_chars(number.begin(), number.end(), parsed);
      if (error != std::errc() || end != number.end()) return std::nullopt;
      return parsed;
    };
    if (name == "max-age") maxAge = seconds();
    if (name == "s-maxage") sharedMaxAge = seconds();
    if (name == "no-cache" || name == "no-store") revalidate = true;
    if (name == "immutable") lifetime.immutable = true;
  }
  // A max-age beside no-cache is ignored, but immutable stays set for the caller to judge.
  // Otherwise an s-maxage that does not parse leaves max-age in force.
  if (revalidate)
    lifetime.freshSeconds = 0;
  else
    lifetime.freshSeconds = sharedMaxAge ? sharedMaxAge : maxAge;
  return lifetime;
}

}  // namespace

std::vector<std::string> CheckServedHeaders(std::string_view path,
                                            const platform::WebHeaders& headers) {
  const HostingRule* rule = HostingRuleFor(path);
  if (!rule) return {};
  std::vector<std::string> mistakes;
  auto mistake = [&](std::string what) {
    mistakes.push_back(fmt::format("{}: {} ({})", path, what, rule->kind));
  };

  // Parameters and letter case do not count: "Application/JSON; charset=utf-8" is compared as
  // application/json.
  if (const auto type = platform::FindHeader(headers, "Content-Type");
      !type || Trimmed(*type).empty()) {
    mistake(fmt::format("no Content-Type; should be \"{}\"", rule->contentType));
  } else if (const std::string media =
                 platform::AsciiLower(Trimmed(type->substr(0, type->find(';'))));
             media != rule->contentType) {
    mistake(fmt::format("Content-Type \"{}\"; should be \"{}\"", *type, rule->contentType));
  }

  const auto control = platform::FindHeader(headers, "Cache-Control");
  const CacheLifetime lifetime = ReadCacheControl(control.value_or(""));
  // A lifetime equal to the limit passes. Where the limit is 0, no-cache reads as 0 and passes,
  // while max-age=60 or an added immutable does not.
  if (!control || !lifetime.freshSeconds) {
    mistake(fmt::format("no cache lifetime, so caches guess one; Cache-Control should be \"{}\"",
                        rule->cacheControl));
  } else if (*lifetime.freshSeconds > rule->maxFreshSeconds ||
             (lifetime.immutable && rule->maxFreshSeconds == 0)) {
    mistake(fmt::format(
        "Cache-Control \"{}\" lets caches keep it {} without asking; should be \"{}\"{}", *control,
        lifetime.immutable ? "for good" : fmt::format("{} s", *lifetime.freshSeconds),
        rule->cacheControl,
        rule->maxFreshSeconds == 0 ? ", as a new version replaces it at the same address" : ""));
  }

  if (!platform::FindHeader(headers, "ETag") && !platform::FindHeader(headers, "Last-Modified"))
    mistake("no ETag or Last-Modified, so every repeated fetch sends the whole file again");

  // "identity" means no encoding was applied, so it passes even for files that must be sent as
  // they are.
  if (const auto encoding = platform::FindHeader(headers, "Content-Encoding");
      encoding && !rule->compressible && platform::AsciiLower(Trimmed(*encoding)) != "identity")
    mistake(fmt::format("sent with Content-Encoding \"{}\"; must be sent as it is", *encoding));
  return mistakes;
}

std::vector<std::string> CheckEdge(const std::string& root, const std::set<std::string>& paths,
                                   const std::filesystem::path& caFile) {
  std::vector<std::string> mistakes;
  for (const std::string& path : paths) {
    const platform::ProbedAnswer answer = platform::ProbeHeaders(
        Orvanta::SceneManagement::SceneUtilities::BuildDownloadUri(root, path), caFile);
    // A failed probe or a status other than 200 gives one line for that path and skips the header
    // check, since those headers would not describe the file. The remaining paths are still
    // probed.
    if (!answer.error.empty()) {
      mistakes.push_back(fmt::format("{}: {}", path, answer.error));
      continue;
    }
    if (answer.responseCode != 200) {
      mistakes.push_back(fmt::format("{}: answered {}", path, answer.responseCode));
      continue;
    }
    for (std::string& mistake : CheckServedHeaders(path, answer.headers))
      mistakes.push_back(std::move(mistake));
  }
  return mistakes;
}

}  // namespace app
