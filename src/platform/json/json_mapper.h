#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/json_field.h"
#include "platform/json/json_result.h"

namespace platform {

// Maps JSON text onto records that declare kJsonFields (see json_field.h), and back.
//
// Reading fills each field from the member of exactly its name; unknown members are ignored and
// a missing member, or a null, leaves the field as the record's default made it (records keep
// their fields empty by default: "", 0, false, empty lists, empty nested records, no optional
// record). A member of the wrong type is an error naming it, for example
// "dataset.targets[1].name should be text, not number"; numbers written as text ("5") are such
// errors, and so are fractions for integer fields and numbers out of a field's range.
//
// Field types: std::string, bool, integers, float, double, records, std::vector and std::array
// of a supported type, std::optional of a supported type and std::map from std::string.

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class V, class C, class A>
struct IsTextMap<std::map<std::string, V, C, A>> : std::true_type {};

template <class T>
constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

template <class T>
constexpr bool kIsSupported =
    std::is_same_v<T, std::string> || std::is_same_v<T, bool> || kIsInteger<T> ||
    std::is_floating_point_v<T> || JsonRecord<T> || IsVector<T>::value || IsStdArray<T>::value ||
    IsOptional<T>::value || IsTextMap<T>::value;

// Paths name a value for error texts: "dataset.targets[1].name"; the root's path is empty.
std::string WrongType(const std::string& path, std::string_view expected,
                      const nlohmann::json& value);
std::string OutOfRange(const std::string& path);
std::string Member(const std::string& path, std::string_view name);
std::string Element(const std::string& path, std::size_t index);

inline bool Fail(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

// Reads `value` into `out`; on a mismatch returns false with the reason in `error`.
template <class T>
bool Read(const nlohmann::json& value, T& out, const std::string& path, std::string& error) {
  static_assert(kIsSupported<T>, "this field type has no JSON mapping");
  if (value.is_null()) return true;  // as if the member were missing

  if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return Fail(error, WrongType(path, "text", value));
    out = value.get_ref<const std::string&>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return Fail(error, WrongType(path, "true or false", value));
    out = value.get<bool>();
  } else if constexpr (kIsInteger<T>) {
    const bool fits = value.is_number_unsigned()  ? std::in_range<T>(value.get<std::uint64_t>())
                      : value.is_number_integer() ? std::in_range<T>(value.get<std::int64_t>())
                                                  : false;
    if (!fits)
      return Fail(error, value.is_number_integer() ? OutOfRange(path)
                                                   : WrongType(path, "an integer", value));
    out = value.is_number_unsigned() ? static_cast<T>(value.get<std::uint64_t>())
                                     : static_cast<T>(value.get<std::int64_t>());
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) return Fail(error, WrongType(path, "a number", value));
    const double number = value.get<double>();
    if (std::abs(number) > static_cast<double>(std::numeric_limits<T>::max()))
      return Fail(error, OutOfRange(path));
    out = static_cast<T>(number);
  } else if constexpr (JsonRecord<T>) {
    if (!value.is_object()) return Fail(error, WrongType(path, "an object", value));
    return std::apply(
        [&](const auto&... field) {
          auto readField = [&](const auto& f) {
            auto member = value.find(f.name);
            return member == value.end() ||
                   Read(*member, out.*(f.member), Member(path, f.name), error);
          };
          return (readField(field) && ...);
        },
        T::kJsonFields);
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) return Fail(error, WrongType(path, "a list", value));
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
      typename T::value_type element{};
      if (!Read(value[i], element, Element(path, i), error)) return false;
      out.push_back(std::move(element));
    }
  } else if constexpr (IsStdArray<T>::value) {
    if (!value.is_array() || value.size() != out.size())
      return Fail(error, WrongType(path, "a list of " + std::to_string(out.size()), value));
    for (std::size_t i = 0; i < out.size(); ++i)
      if (!Read(value[i], out[i], Element(path, i), error)) return false;
  } else if constexpr (IsOptional<T>::value) {
    typename T::value_type content{};
    if (!Read(value, content, path, error)) return false;
    out = std::move(content);
  } else if constexpr (IsTextMap<T>::value) {
    if (!value.is_object()) return Fail(error, WrongType(path, "an object", value));
    out.clear();
    for (const auto& [key, item] : value.items()) {
      typename T::mapped_type element{};
      if (!Read(item, element, Member(path, key), error)) return false;
      out.emplace(key, std::move(element));
    }
  }
  return true;
}

template <class T>
nlohmann::ordered_json Write(const T& value) {
  static_assert(kIsSupported<T>, "this field type has no JSON mapping");
  if constexpr (JsonRecord<T>) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    std::apply(
        [&](const auto&... field) {
          ((object[std::string(field.name)] = Write(value.*(field.member))), ...);
        },
        T::kJsonFields);
    return object;
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const typename T::value_type& element : value) list.push_back(Write(element));
    return list;
  } else if constexpr (IsOptional<T>::value) {
    return value ? Write(*value) : nlohmann::ordered_json();
  } else if constexpr (IsTextMap<T>::value) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, element] : value) object[key] = Write(element);
    return object;
  } else {
    return nlohmann::ordered_json(value);
  }
}

// Parses the text; no record for text that holds no document (empty, white space, null).
JsonResult<nlohmann::json> Parse(std::string_view text);

}  // namespace json_detail

template <class T>
JsonResult<T> FromJson(std::string_view text) {
  JsonResult<nlohmann::json> document = json_detail::Parse(text);
  if (document.IsError()) return JsonResult<T>::Failure(document.Error());
  if (document.IsNoRecord()) return JsonResult<T>::NoRecord();
  T record{};
  std::string error;
  if (!json_detail::Read(document.Value(), record, "", error)) return JsonResult<T>::Failure(error);
  return JsonResult<T>::Record(std::move(record));
}

enum class JsonStyle { Compact, Pretty };

// Members in the order the record declares them; an absent optional is written as null, and
// text that is not valid UTF-8 with replacement characters.
template <class T>
std::string ToJson(const T& value, JsonStyle style = JsonStyle::Compact) {
  return json_detail::Write(value).dump(style == JsonStyle::Pretty ? 2 : -1, ' ', false,
                                        nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace platform
