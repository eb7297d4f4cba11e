#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/json/json_field.h"
#include "platform/json/json_mapper.h"

// The self-describing binary form of a record's object graph, shared by its writer and reader.
//
//   graph    = magic "OVG" version(1) root-type-name value
//   value    = Null | primitive-tag fixed-bytes | String text
//            | Record type-name count (field-name value)*
//            | List type-name count value*          (std::vector, std::array)
//            | Map type-name count (key-text value)*
//   text     = count bytes          count = unsigned LEB128
//
// Fixed-size numbers are little endian. Every composite repeats its full type name, so a graph
// is restored only into the types that wrote it, and an absent optional is the Null tag.
namespace Orvanta::SceneManagement::object_graph {

// Records declare their fields once for JSON (kJsonFields) and name their type for this form:
//   static constexpr std::string_view kTypeName = "InitFile";
template <class T>
concept NamedRecord = platform::JsonRecord<T> && requires {
  { T::kTypeName } -> std::convertible_to<std::string_view>;
};

using platform::json_detail::IsOptional;
using platform::json_detail::IsStdArray;
using platform::json_detail::IsTextMap;
using platform::json_detail::IsVector;

template <class T>
constexpr bool kIsInteger =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && sizeof(T) <= 8;

template <class T>
constexpr bool kIsPrimitive = std::is_same_v<T, bool> || kIsInteger<T> ||
                              std::is_same_v<T, float> || std::is_same_v<T, double>;

template <class T>
constexpr bool kIsSupported =
    kIsPrimitive<T> || std::is_same_v<T, std::string> || NamedRecord<T> || IsVector<T>::value ||
    IsStdArray<T>::value || IsOptional<T>::value || IsTextMap<T>::value;

constexpr std::string_view kMagic = "OVG";
constexpr std::uint8_t kVersion = 1;

enum class Tag : std::uint8_t {
  Null = 0,
  Boolean,
  SByte,
  Byte,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Single,
  Double,
  String,
  Record,
  List,
  Map,
};

// The name a tag reads as in error texts.
std::string_view TagName(Tag tag);

template <class T>
constexpr Tag PrimitiveTag() {
  static_assert(kIsPrimitive<T>);
  if constexpr (std::is_same_v<T, bool>)
    return Tag::Boolean;
  else if constexpr (std::is_same_v<T, float>)
    return Tag::Single;
  else if constexpr (std::is_same_v<T, double>)
    return Tag::Double;
  else if constexpr (sizeof(T) == 1)
    return std::is_signed_v<T> ? Tag::SByte : Tag::Byte;
  else if constexpr (sizeof(T) == 2)
    return std::is_signed_v<T> ? Tag::Int16 : Tag::UInt16;
  else if constexpr (sizeof(T) == 4)
    return std::is_signed_v<T> ? Tag::Int32 : Tag::UInt32;
  else
    return std::is_signed_v<T> ? Tag::Int64 : Tag::UInt64;
}

// The type's name as the graph records it: "String", "Int32", "InitFile", "List<String>",
// "Single[3]", "Map<String,Int32>". An optional is named by its content.
template <class T>
std::string TypeName() {
  static_assert(kIsSupported<T>, "this type has no object-graph form");
  if constexpr (kIsPrimitive<T>)
    return std::string(TagName(PrimitiveTag<T>()));
  else if constexpr (std::is_same_v<T, std::string>)
    return "String";
  else if constexpr (NamedRecord<T>)
    return std::string(T::kTypeName);
  else if constexpr (IsVector<T>::value)
    return "List<" + TypeName<typename T::value_type>() + ">";
  else if constexpr (IsStdArray<T>::value)
    return TypeName<typename T::value_type>() + "[" + std::to_string(std::tuple_size_v<T>) + "]";
  else if constexpr (IsOptional<T>::value)
    return TypeName<typename T::value_type>();
  else
    return "Map<String," + TypeName<typename T::mapped_type>() + ">";
}

}  // namespace Orvanta::SceneManagement::object_graph
