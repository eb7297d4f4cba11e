/*
 * Rebuilds a typed value from its serialized bytes. ReadGraph checks the header, lets Read descend
 * through the value, and then checks that the data is used up. The static type T selects the
 * branch of Read at compile time; tags and type names in the data are only compared with what T
 * expects and do not choose a type. All steps share one ByteReader, whose position moves forward,
 * and one error string, and the first failure ends the whole read.
 */
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "content_store/registry/object_graph_format.h"
#include "platform/result.h"

namespace Orvanta::SceneManagement::object_graph {

// Reads the pieces of the binary form from a byte buffer. Every read that fails answers false
// with the reason in `error`; places are named by paths such as "dataset.targets[1].name"
// (the root's path is empty).
class ByteReader {
 public:
  // Keeps a view, not a copy, so the bytes must outlive the reader.
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Cannot wrap around, because each read checks the bytes left before it moves position_.
  std::size_t remaining() const { return bytes_.size() - position_; }

  bool Byte(std::uint8_t& out, std::string& error);
  // A count of items or bytes; never more than the bytes left, so a damaged count cannot make
  // the reader reserve memory the data could not fill.
  bool Count(std::uint64_t& out, std::string& error);
  bool Text(std::string& out, std::string& error);
  bool PeekTag(Tag& out, std::string& error) const;
  // The next tag must be `expected`.
  bool ExpectTag(Tag expected, const std::string& path, std::string& error);
  // The next value must be a composite of this tag and type name.
  bool ExpectComposite(Tag expected, std::string_view typeName, const std::string& path,
                       std::string& error);

  // Reads the bare value without a tag, so the caller must have consumed the tag through ExpectTag
  // first.
  template <class T>
  requires kIsPrimitive<T>
  bool Fixed(T& out, const std::string& path, std::string& error) {
    if (remaining() < sizeof(T)) return EndsEarly(error);
    if constexpr (std::is_same_v<T, bool>) {
      const std::uint8_t b = bytes_[position_++];
      if (b > 1) return NotABoolean(path, error);
      out = b == 1;
    } else {
      using Bits = std::conditional_t<
          sizeof(T) == 1, std::uint8_t,
          std::conditional_t<sizeof(T) == 2, std::uint16_t,
                             std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
      // Assembles the value from its lowest byte up, whatever the byte order of the machine. For
      // an Int16, bytes FE FF give 0x00FE | 0xFF00 = 0xFFFE, which bit_cast turns into -2. Each
      // byte is widened to Bits before the shift, as shifting a plain int by 32 or more would be
      // undefined for 64-bit values.
      Bits bits = 0;
      for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<Bits>(static_cast<Bits>(bytes_[position_++]) << (8 * i));
      out = std::bit_cast<T>(bits);
    }
    return true;
  }

 private:
  bool EndsEarly(std::string& error) const;
  static bool NotABoolean(const std::string& path, std::string& error);

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// Error texts of the composite reads.
std::string Place(const std::string& path);
std::string FieldPath(const std::string& path, std::string_view name);
std::string ElementPath(const std::string& path, std::size_t index);
bool Fail(std::string& error, std::string reason);

template <class T>
bool Read(ByteReader& in, T& out, const std::string& path, std::string& error);

// Finds the field by name, so the data may hold the fields in another order than kJsonFields.
// `seen` has one slot for each entry of kJsonFields, in that order, and must be the same array for
// all fields of one record.
template <class T>
bool ReadRecordField(ByteReader& in, T& out, std::string_view name, std::span<bool> seen,
                     const std::string& path, std::string& error) {
  std::size_t index = 0;
  int outcome = -1;  // -1: no field of this name, 0: failed, 1: read
  std::apply(
      [&](const auto&... field) {
        auto visit = [&](const auto& f) {
          // Advances before the early return, so that skipped fields are counted and `i` stays the
          // field's place in kJsonFields. The fold cannot stop early; once an outcome is set, the
          // remaining visits just return.
          const std::size_t i = index++;
          if (outcome != -1 || f.name != name) return;
          // With fields a and b, data holding a twice passes the count check of 2; refusing the
          // repeat here keeps the missing b from going unnoticed.
          if (seen[i]) {
            outcome =
                Fail(error, Place(path) + " holds the field \"" + std::string(name) + "\" twice");
            return;
          }
          seen[i] = true;
          outcome = Read(in, out.*(f.member), FieldPath(path, f.name), error) ? 1 : 0;
        };
        (visit(field), ...);
      },
      T::kJsonFields);
  if (outcome == -1)
    return Fail(error, Place(path) + " holds the field \"" + std::string(name) + "\", which " +
                           std::string(T::kTypeName) + " does not have");
  return outcome == 1;
}

// Reads one value, tag included, and calls itself for nested content. On failure `out` may be
// partly filled, so a caller must discard it, as ReadGraph does with its root.
template <class T>
bool Read(ByteReader& in, T& out, const std::string& path, std::string& error) {
  static_assert(kIsSupported<T>, "this type has no object-graph form");
  std::uint64_t count = 0;
  if constexpr (kIsPrimitive<T>) {
    return in.ExpectTag(PrimitiveTag<T>(), path, error) && in.Fixed(out, path, error);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return in.ExpectTag(Tag::String, path, error) && in.Text(out, error);
  } else if constexpr (NamedRecord<T>) {
    constexpr std::size_t kFields =
        std::tuple_size_v<std::remove_cvref_t<decltype(T::kJsonFields)>>;
    if (!in.ExpectComposite(Tag::Record, T::kTypeName, path, error) || !in.Count(count, error))
      return false;
    // An equal count, together with the refusal of unknown and repeated names, means that a
    // successful read has set each field exactly once.
    if (count != kFields)
      return Fail(error, Place(path) + " holds " + std::to_string(count) + " fields; " +
                             std::string(T::kTypeName) + " has " + std::to_string(kFields));
    std::array<bool, kFields> seen{};
    for (std::uint64_t i = 0; i < count; ++i) {
      std::string name;
      if (!in.Text(name, error) || !ReadRecordField(in, out, name, seen, path, error)) return false;
    }
    return true;
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
    // The type name of a std::array includes its length, so "Single[4]" is already refused for a
    // "Single[3]" before the counts are compared.
    if (!in.ExpectComposite(Tag::List, TypeName<T>(), path, error) || !in.Count(count, error))
      return false;
    if constexpr (IsVector<T>::value) {
      out.clear();
      // Creates the elements first so that the loop can read into them in place; Count has limited
      // their number to the bytes left.
      out.resize(count);
    } else if (count != out.size()) {
      return Fail(error, Place(path) + " holds " + std::to_string(count) + " elements, not " +
                             std::to_string(out.size()));
    }
    for (std::size_t i = 0; i < out.size(); ++i)
      if (!Read(in, out[i], ElementPath(path, i), error)) return false;
    return true;
  } else if constexpr (IsOptional<T>::value) {
    // Only peeks, because present content has no marker of its own: its tag must still be there
    // for the nested Read.
    Tag next{};
    if (!in.PeekTag(next, error)) return false;
    if (next == Tag::Null) {
      out.reset();
      return in.ExpectTag(Tag::Null, path, error);
    }
    // Reads into a local, so `out` keeps its old content if this fails.
    typename T::value_type content{};
    if (!Read(in, content, path, error)) return false;
    out = std::move(content);
    return true;
  } else {
    if (!in.ExpectComposite(Tag::Map, TypeName<T>(), path, error) || !in.Count(count, error))
      return false;
    // Drops entries the type may hold by default, which would otherwise be mistaken for repeated
    // keys.
    out.clear();
    for (std::uint64_t i = 0; i < count; ++i) {
      std::string key;
      typename T::mapped_type element{};
      if (!in.Text(key, error) || !Read(in, element, FieldPath(path, key), error)) return false;
      if (!out.emplace(key, std::move(element)).second)
        return Fail(error, Place(path) + " holds the key \"" + key + "\" twice");
    }
    return true;
  }
}

// Checks the header and the root type, restores the root and insists that nothing follows it.
bool ReadHeader(ByteReader& in, std::string_view rootType, std::string& error);
bool ExpectEnd(const ByteReader& in, std::string& error);

// T must be default constructible. The checks run from left to right and stop at the first
// failure, so the root is handed out only after ExpectEnd has passed.
template <class T>
platform::Result<T> ReadGraph(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  std::string error;
  T root{};
  if (!ReadHeader(in, TypeName<T>(), error) || !Read(in, root, "", error) || !ExpectEnd(in, error))
    return platform::Result<T>::Failure(std::move(error));
  return platform::Result<T>::Success(std::move(root));
}

}  // namespace Orvanta::SceneManagement::object_graph
