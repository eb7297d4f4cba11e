/*
 * Reads a glTF model's JSON ahead of the real loader and reports the first reason to refuse it.
 * The JSON text is located in either file form and parsed with a depth limit, then each buffer
 * view is compared with the length its buffer declares. Input that cannot be understood here
 * yields no problem, because the loader refuses it with its own message.
 */
#include "backends/model/gltf_document_check.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>

namespace platform {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;

// Put together byte by byte, so neither the host's byte order nor the alignment of the pointer
// matters.
std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The JSON text of the model; nothing for a binary file whose first chunk is not whole JSON.
std::optional<std::string_view> JsonText(std::span<const std::uint8_t> file) {
  const auto* chars = reinterpret_cast<const char*>(file.data());
  if (!IsBinaryGltf(file)) return std::string_view(chars, file.size());
  // The chunk's type follows its four-byte length, hence the 4 added to the header size.
  if (file.size() < kHeaderSize + kChunkHeaderSize ||
      std::memcmp(chars + kHeaderSize + 4, "JSON", 4) != 0)
    return std::nullopt;
  const std::size_t length = LittleEndian32(file.data() + kHeaderSize);
  // The size check above keeps this subtraction from wrapping below zero.
  if (length > file.size() - kHeaderSize - kChunkHeaderSize) return std::nullopt;
  return std::string_view(chars + kHeaderSize + kChunkHeaderSize, length);
}

// A size as the loader reads it: a non-negative integer, anything else counting as none.
std::uint64_t SizeField(const Json& object, const char* key) {
  // The parser stores a negative number as signed, so it counts as 0 here, as do fractions and
  // strings.
  const auto it = object.find(key);
  return it != object.end() && it->is_number_unsigned() ? it->get<std::uint64_t>() : 0;
}

std::optional<std::string> ViewProblem(const Json& document) {
  const auto views = document.find("bufferViews");
  if (views == document.end() || !views->is_array()) return std::nullopt;
  const auto buffers = document.find("buffers");
  const std::size_t bufferCount =
      buffers != document.end() && buffers->is_array() ? buffers->size() : 0;
  for (std::size_t i = 0; i < views->size(); ++i) {
    const Json& view = (*views)[i];
    if (!view.is_object()) continue;  // the loader refuses it
    const std::string name = "buffer view " + std::to_string(i);
    const auto buffer = view.find("buffer");
    // An unsigned value beyond the signed range turns negative in the conversion and is refused as
    // well.
    if (buffer == view.end() || !buffer->is_number_integer() || buffer->get<std::int64_t>() < 0 ||
        static_cast<std::uint64_t>(buffer->get<std::int64_t>()) >= bufferCount)
      return name + " names no buffer";
    // An index below bufferCount proves that buffers is an array, so the iterator can be used.
    const Json& owner = (*buffers)[buffer->get<std::size_t>()];
    const std::uint64_t size = owner.is_object() ? SizeField(owner, "byteLength") : 0;
    const std::uint64_t offset = SizeField(view, "byteOffset");
    const std::uint64_t length = SizeField(view, "byteLength");
    // Comparing with the remaining room avoids a sum that could wrap. For a size of 100 and an
    // offset of 90, a length of 20 exceeds the 10 left.
    if (offset > size || length > size - offset)
      return name + " does not fit its buffer (bytes " + std::to_string(offset) + " to " +
             std::to_string(offset + length) + " of " + std::to_string(size) + ")";
  }
  return std::nullopt;
}

}  // namespace

bool IsBinaryGltf(std::span<const std::uint8_t> file) {
  return file.size() >= 4 && std::memcmp(file.data(), "glTF", 4) == 0;
}

std::optional<std::string> GltfDocumentProblem(std::span<const std::uint8_t> file) {
  const auto text = JsonText(file);
  if (!text) return std::nullopt;
  // The parser itself keeps no call stack per level; what lies deeper is dropped unread.
  bool tooDeep = false;
  // The final false turns parse errors into a discarded value instead of an exception; it is no
  // object, so it falls through to the loader.
  const Json document = Json::parse(
      text->begin(), text->end(),
      [&](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxGltfNesting) tooDeep = true;
        return !tooDeep;
      },
      false);
  // Tested before the document is used, since dropping deep values leaves it incomplete.
  if (tooDeep) return "values nested deeper than " + std::to_string(kMaxGltfNesting) + " levels";
  if (!document.is_object()) return std::nullopt;
  return ViewProblem(document);
}

}  // namespace platform
