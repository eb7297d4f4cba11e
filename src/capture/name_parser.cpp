/*
 * Expands the tokens by text replacement in two passes, zero padding first and numbers second. The
 * overload without a time takes the current one and passes it on.
 */
#include "capture/name_parser.h"

#include <array>
#include <utility>

namespace {

void ReplaceAll(std::string& text, std::string_view token, const std::string& with) {
  // The search resumes behind the inserted text, which can itself contain the token and would
  // otherwise match endlessly.
  for (std::size_t at = text.find(token); at != std::string::npos;
       at = text.find(token, at + with.size()))
    text.replace(at, token.size(), with);
}

}  // namespace

std::string NameParser::ParseSymbols(std::string name) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ParseSymbols(std::move(name), local);
}

std::string NameParser::ParseSymbols(std::string name, const std::tm& t) {
  const std::array<std::pair<std::string_view, int>, 5> twoDigit{{
      {"{month}", t.tm_mon + 1},
      {"{day}", t.tm_mday},
      {"{hour}", t.tm_hour},
      {"{minute}", t.tm_min},
      {"{second}", t.tm_sec},
  }};
  // A leading zero first, in front of the token, so the plain number below completes it.
  for (const auto& [token, value] : twoDigit)
    if (value <= 9) ReplaceAll(name, token, "0" + std::string(token));
  ReplaceAll(name, "{year}", std::to_string(t.tm_year + 1900));
  // For March, tm_mon is 2 and the value 3, so "{month}" has become "0{month}" and now turns into
  // "03".
  for (const auto& [token, value] : twoDigit) ReplaceAll(name, token, std::to_string(value));
  return name;
}
