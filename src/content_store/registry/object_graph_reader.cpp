/*
 * Implements the bounds-checked cursor over the serialized bytes, and the checks made before and
 * after the root value. A composite is opened by its tag and type name, after which the caller
 * reads the count. Failures go through Fail, which records the reason and answers false, so that a
 * caller can return its result directly.
 */
#include "content_store/registry/object_graph_reader.h"

namespace Orvanta::SceneManagement::object_graph {
namespace {

// A LEB128 count of a 64-bit value takes at most ten bytes.
constexpr int kMaxCountBytes = 10;

// Relies on the tags running from 0 without gaps and on Map being the last; a tag added after Map
// needs a new bound here.
bool IsKnownTag(std::uint8_t byte) { return byte <= static_cast<std::uint8_t>(Tag::Map); }

}  // namespace

std::string Place(const std::string& path) { return path.empty() ? "The data" : path; }

// A field of the root gets no leading dot: "" and "name" give "name", while "dataset" and "name"
// give "dataset.name".
std::string FieldPath(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string ElementPath(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

bool Fail(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

bool ByteReader::EndsEarly(std::string& error) const {
  return Fail(error, "The serialized data ends early, at byte " + std::to_string(bytes_.size()));
}

bool ByteReader::NotABoolean(const std::string& path, std::string& error) {
  return Fail(error, Place(path) + " holds a Boolean that is neither 0 nor 1");
}

bool ByteReader::Byte(std::uint8_t& out, std::string& error) {
  if (remaining() == 0) return EndsEarly(error);
  out = bytes_[position_++];
  return true;
}

// Each byte adds seven bits, lowest first, and its top bit says that more follow. Bytes AC 02 give
// 0x2C + (2 << 7) = 44 + 256 = 300, which is accepted only if at least 300 bytes remain.
bool ByteReader::Count(std::uint64_t& out, std::string& error) {
  out = 0;
  for (int i = 0; i < kMaxCountBytes; ++i) {
    std::uint8_t part = 0;
    if (!Byte(part, error)) return false;
    // Nine bytes supply 63 bits, so the tenth may add only bit 63 and must not announce another
    // byte.
    if (i == kMaxCountBytes - 1 && part > 1) break;  // more than 64 bits
    out |= static_cast<std::uint64_t>(part & 0x7F) << (7 * i);
    if ((part & 0x80) == 0) {
      if (out > remaining())
        return Fail(error, "The serialized data announces " + std::to_string(out) +
                               " items at byte " + std::to_string(position_) + " but only " +
                               std::to_string(remaining()) + " bytes follow");
      return true;
    }
  }
  return Fail(error,
              "The serialized data holds a malformed count at byte " + std::to_string(position_));
}

bool ByteReader::Text(std::string& out, std::string& error) {
  std::uint64_t length = 0;
  if (!Count(length, error)) return false;
  // Needs no bounds check of its own, since Count has refused a length beyond the remaining bytes.
  out.assign(reinterpret_cast<const char*>(bytes_.data() + position_), length);
  position_ += length;
  return true;
}

// Leaves the position alone, so the tag can still be read by whoever handles the value.
bool ByteReader::PeekTag(Tag& out, std::string& error) const {
  if (remaining() == 0) return EndsEarly(error);
  const std::uint8_t byte = bytes_[position_];
  if (!IsKnownTag(byte))
    return Fail(error, "The serialized data holds the unknown tag " + std::to_string(byte) +
                           " at byte " + std::to_string(position_));
  out = static_cast<Tag>(byte);
  return true;
}

bool ByteReader::ExpectTag(Tag expected, const std::string& path, std::string& error) {
  Tag actual{};
  if (!PeekTag(actual, error)) return false;
  if (actual != expected)
    return Fail(error, Place(path) + " holds " + std::string(TagName(actual)) + ", not " +
                           std::string(TagName(expected)));
  // Steps past the tag only once it has matched.
  ++position_;
  return true;
}

bool ByteReader::ExpectComposite(Tag expected, std::string_view typeName, const std::string& path,
                                 std::string& error) {
  std::string actual;
  if (!ExpectTag(expected, path, error) || !Text(actual, error)) return false;
  if (actual != typeName)
    return Fail(error, Place(path) + " holds a " + actual + ", not a " + std::string(typeName));
  return true;
}

bool ReadHeader(ByteReader& in, std::string_view rootType, std::string& error) {
  for (char expected : kMagic) {
    std::uint8_t byte = 0;
    // Too little data and wrong bytes get the same message, which replaces the one set by Byte.
    if (!in.Byte(byte, error) || byte != static_cast<std::uint8_t>(expected))
      return Fail(error, "The data is not a serialized object graph");
  }
  std::uint8_t version = 0;
  if (!in.Byte(version, error)) return false;
  // Checked before the root type name is read, because another version need not lay out the rest
  // in this way.
  if (version != kVersion)
    return Fail(error, "The serialized data has format version " + std::to_string(version) +
                           "; this build reads version " + std::to_string(kVersion));
  std::string actual;
  if (!in.Text(actual, error)) return false;
  if (actual != rootType)
    return Fail(error, "The data holds a " + actual + ", not a " + std::string(rootType));
  return true;
}

bool ExpectEnd(const ByteReader& in, std::string& error) {
  if (in.remaining() == 0) return true;
  return Fail(error, "The serialized data goes on for " + std::to_string(in.remaining()) +
                         " bytes after its end");
}

}  // namespace Orvanta::SceneManagement::object_graph
