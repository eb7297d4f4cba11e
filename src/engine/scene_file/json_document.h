#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace engine {

enum class JsonType : std::uint8_t { Null, Boolean, Integer, Float, String, Array, Object };

class JsonDocument;

// A value inside a JsonDocument; cheap to copy, valid while the document lives.
class JsonValue {
 public:
  JsonValue(const JsonDocument& document, std::uint32_t index)
      : document_(&document), index_(index) {}

  JsonType type() const;
  bool isNull() const { return type() == JsonType::Null; }
  bool isBoolean() const { return type() == JsonType::Boolean; }
  bool isNumber() const { return isInteger() || isFloat(); }
  bool isInteger() const { return type() == JsonType::Integer; }
  bool isFloat() const { return type() == JsonType::Float; }
  bool isString() const { return type() == JsonType::String; }
  bool isArray() const { return type() == JsonType::Array; }
  bool isObject() const { return type() == JsonType::Object; }
  // "null", "boolean", "number", "string", "array" or "object", for messages.
  const char* typeName() const;

  bool boolean() const;
  std::int64_t integer() const;
  // Integers too.
  double number() const;
  std::string_view text() const;
  std::string string() const { return std::string(text()); }

  // Elements of an array, members of an object.
  std::size_t size() const;
  // The member name, for members of an object.
  std::string_view key() const;
  std::optional<JsonValue> Find(std::string_view key) const;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonValue;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = JsonValue;
    Iterator(const JsonDocument& document, std::uint32_t index)
        : document_(&document), index_(index) {}
    JsonValue operator*() const { return {*document_, index_}; }
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const JsonDocument* document_;
    std::uint32_t index_;
  };
  // Children in order; empty for values that are not arrays or objects.
  Iterator begin() const;
  Iterator end() const;

 private:
  const JsonDocument* document_;
  std::uint32_t index_;
};

// A parsed JSON text kept in two flat arrays (values in document order, and their texts), so that
// reading a large scene file costs a few allocations rather than one per value.
class JsonDocument {
 public:
  // The parser's message, with the position, when the text is not JSON.
  static platform::Result<JsonDocument> Parse(std::string_view text);

  JsonValue root() const { return {*this, 0}; }

 private:
  friend class JsonValue;
  friend class JsonDocumentBuilder;

  struct Span {
    std::uint32_t offset;
    std::uint32_t length;
  };
  struct Node {
    JsonType type = JsonType::Null;
    // One past the last value of this value's subtree: the next sibling.
    std::uint32_t end = 0;
    std::uint32_t size = 0;
    Span key{};
    union {
      bool boolean;
      std::int64_t integer;
      double number;
      Span text;
    };
  };

  std::vector<Node> nodes_;
  std::string texts_;
};

}  // namespace engine
