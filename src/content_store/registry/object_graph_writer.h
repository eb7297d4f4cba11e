/*
 * Turns a typed value into the bytes that the reader accepts. WriteGraph puts the header in front,
 * and Write then descends through the value, choosing its branch from the static type. Each branch
 * must emit its tag, type name, count and content in the order in which the matching branch of
 * Read consumes them.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "content_store/registry/object_graph_format.h"

namespace Orvanta::SceneManagement::object_graph {

// Appends the pieces of the binary form to a byte buffer.
class ByteWriter {
 public:
  void Tag(object_graph::Tag tag) { bytes_.push_back(static_cast<std::uint8_t>(tag)); }
  void Count(std::uint64_t count);
  void Text(std::string_view text);

  // Writes no tag; Write puts one in front, while WriteGraph uses this bare form for the header.
  template <class T>
  requires kIsPrimitive<T>
  void Fixed(T value) {
    if constexpr (std::is_same_v<T, bool>) {
      bytes_.push_back(value ? 1 : 0);
    } else {
      using Bits = std::conditional_t<
          sizeof(T) == 1, std::uint8_t,
          std::conditional_t<sizeof(T) == 2, std::uint16_t,
                             std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
      // Shifting the bit pattern gives the lowest byte first on any machine: an Int16 of -2 is
      // 0xFFFE and becomes FE FF.
      const auto bits = std::bit_cast<Bits>(value);
      for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
  }

  // Moves the buffer out, so it belongs after the last write.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

template <class T>
void Write(ByteWriter& out, const T& value) {
  static_assert(kIsSupported<T>, "this type has no object-graph form");
  if constexpr (kIsPrimitive<T>) {
    out.Tag(PrimitiveTag<T>());
    out.Fixed(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    out.Tag(Tag::String);
    out.Text(value);
  } else if constexpr (NamedRecord<T>) {
    out.Tag(Tag::Record);
    out.Text(T::kTypeName);
    // The reader insists on this exact number, so adding or removing a field in kJsonFields makes
    // earlier graphs of the record unreadable.
    out.Count(std::tuple_size_v<std::remove_cvref_t<decltype(T::kJsonFields)>>);
    std::apply(
        [&](const auto&... field) {
          ((out.Text(field.name), Write(out, value.*(field.member))), ...);
        },
        T::kJsonFields);
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
    out.Tag(Tag::List);
    out.Text(TypeName<T>());
    out.Count(value.size());
    for (const typename T::value_type& element : value) Write(out, element);
  } else if constexpr (IsOptional<T>::value) {
    // A present value is written as if it were not optional, with no extra marker.
    if (value)
      Write(out, *value);
    else
      out.Tag(Tag::Null);
  } else {
    out.Tag(Tag::Map);
    out.Text(TypeName<T>());
    out.Count(value.size());
    for (const auto& [key, element] : value) {
      out.Text(key);
      Write(out, element);
    }
  }
}

// The whole graph of `root`: header, root type name and value.
template <class T>
std::vector<std::uint8_t> WriteGraph(const T& root) {
  ByteWriter out;
  // Goes out as three raw bytes without a length, since ReadHeader compares them one by one.
  for (char c : kMagic) out.Fixed(static_cast<std::uint8_t>(c));
  out.Fixed(kVersion);
  out.Text(TypeName<T>());
  Write(out, root);
  return out.Take();
}

}  // namespace Orvanta::SceneManagement::object_graph
