/*
 * Supplies the non-template half of the JSON mapper: Parse turns text into a document, no record
 * or a failure, and the other functions build the value paths and error texts that the header's
 * Read reports. Parser exceptions end here as failure results.
 */
#include "platform/json/json_mapper.h"

#include <algorithm>
#include <cctype>

namespace platform::json_detail {
namespace {

std::string Named(const std::string& path) { return path.empty() ? "the document" : path; }

// Drops the library's "[json.exception.parse_error.101] " tag; the rest says where and why.
std::string WithoutExceptionTag(std::string message) {
  if (message.starts_with("[json.exception.")) {
    const std::size_t end = message.find("] ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

}  // namespace

std::string WrongType(const std::string& path, std::string_view expected,
                      const nlohmann::json& value) {
  return Named(path) + " should be " + std::string(expected) + ", not " + value.type_name();
}

std::string OutOfRange(const std::string& path) { return Named(path) + " is out of range"; }

// At the root the name stands alone, without a leading dot; below it, "dataset.targets[1]" and
// "name" give "dataset.targets[1].name".
std::string Member(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string Element(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

JsonResult<nlohmann::json> Parse(std::string_view text) {
  // True for empty text as well. The lambda takes unsigned char because std::isspace is undefined
  // for negative values, which bytes above 127 can be as plain char.
  const bool blank =
      std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
  if (blank) return JsonResult<nlohmann::json>::NoRecord();
  try {
    nlohmann::json document = nlohmann::json::parse(text);
    if (document.is_null()) return JsonResult<nlohmann::json>::NoRecord();
    return JsonResult<nlohmann::json>::Record(std::move(document));
  } catch (const nlohmann::json::exception& error) {
    return JsonResult<nlohmann::json>::Failure("Malformed JSON: " +
                                               WithoutExceptionTag(error.what()));
  }
}

}  // namespace platform::json_detail
