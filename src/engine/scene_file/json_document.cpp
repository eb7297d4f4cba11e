/*
 * Turns JSON text into a flat array of nodes and gives access to it. Parse runs nlohmann's event
 * parser on a builder, which appends one node per value and keeps a stack of the open arrays and
 * objects; closing one records where its subtree ends. A JsonValue is an index into that array,
 * and iteration moves between siblings by jumping to that end. Names and strings share one text
 * buffer, addressed by offset and length.
 */
#include "engine/scene_file/json_document.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

// Receives the parser's events and appends values in document order.
class JsonDocumentBuilder {
 public:
  // Estimates that limit regrowth: 1200 bytes of text reserve 101 nodes and 601 bytes of strings.
  // A low estimate costs just a reallocation.
  explicit JsonDocumentBuilder(std::size_t textSize) {
    document_.nodes_.reserve(textSize / 12 + 1);
    document_.texts_.reserve(textSize / 2 + 1);
  }

  bool null() { return Add(JsonType::Null), true; }
  bool boolean(bool value) { return Add(JsonType::Boolean).boolean = value, true; }
  bool number_integer(std::int64_t value) { return Add(JsonType::Integer).integer = value, true; }
  // The parser reports non-negative integers here. One above the signed 64-bit limit, such as
  // 9223372036854775808, is kept as a Float, so isInteger() is false for it.
  bool number_unsigned(std::uint64_t value) {
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return Add(JsonType::Float).number = static_cast<double>(value), true;
    return Add(JsonType::Integer).integer = static_cast<std::int64_t>(value), true;
  }
  bool number_float(double value, const std::string&) {
    return Add(JsonType::Float).number = value, true;
  }
  bool string(std::string& value) {
    const JsonDocument::Span text = Store(value);
    return Add(JsonType::String).text = text, true;
  }
  bool binary(std::vector<std::uint8_t>&) { return false; }
  // The size passed in is ignored; Add counts children as they arrive.
  bool start_object(std::size_t) { return Open(JsonType::Object); }
  bool start_array(std::size_t) { return Open(JsonType::Array); }
  // The name waits for the next Add, which creates the value it belongs to.
  bool key(std::string& name) { return pendingKey_ = Store(name), true; }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    return false;
  }

  platform::Result<JsonDocument> Finish(bool parsed) {
    if (!parsed || document_.nodes_.empty())
      return platform::Result<JsonDocument>::Failure(error_.empty() ? "no JSON value" : error_);
    return platform::Result<JsonDocument>::Success(std::move(document_));
  }

 private:
  // Offsets stay right when texts_ moves its buffer to grow; pointers into it would not.
  JsonDocument::Span Store(const std::string& text) {
    JsonDocument::Span span{static_cast<std::uint32_t>(document_.texts_.size()),
                            static_cast<std::uint32_t>(text.size())};
    document_.texts_ += text;
    return span;
  }

  // The returned reference holds until the next Add, which may reallocate the nodes. The initial
  // end is right for a value without children, and taking the pending name clears it, so elements
  // of a named array do not inherit it.
  JsonDocument::Node& Add(JsonType type) {
    auto& nodes = document_.nodes_;
    if (!open_.empty()) ++nodes[open_.back()].size;
    JsonDocument::Node& node = nodes.emplace_back();
    node.type = type;
    node.end = static_cast<std::uint32_t>(nodes.size());
    node.key = std::exchange(pendingKey_, JsonDocument::Span{});
    return node;
  }

  bool Open(JsonType type) {
    Add(type);
    open_.push_back(static_cast<std::uint32_t>(document_.nodes_.size() - 1));
    return true;
  }

  // For {"a": [1, 2], "b": 3} the object is node 0, the array 1, its elements 2 and 3, and b is 4;
  // the array's end becomes 4 and the object's 5.
  bool Close() {
    document_.nodes_[open_.back()].end = static_cast<std::uint32_t>(document_.nodes_.size());
    open_.pop_back();
    return true;
  }

  JsonDocument document_;
  std::vector<std::uint32_t> open_;
  JsonDocument::Span pendingKey_{};
  std::string error_;
};

platform::Result<JsonDocument> JsonDocument::Parse(std::string_view text) {
  JsonDocumentBuilder builder(text.size());
  const bool parsed = nlohmann::json::sax_parse(text, &builder);
  return builder.Finish(parsed);
}

JsonType JsonValue::type() const { return document_->nodes_[index_].type; }

const char* JsonValue::typeName() const {
  switch (type()) {
    case JsonType::Null:
      return "null";
    case JsonType::Boolean:
      return "boolean";
    case JsonType::Integer:
    case JsonType::Float:
      return "number";
    case JsonType::String:
      return "string";
    case JsonType::Array:
      return "array";
    case JsonType::Object:
      return "object";
  }
  return "value";
}

// The type is tested first because the payload is a union; another type gives false.
bool JsonValue::boolean() const { return isBoolean() && document_->nodes_[index_].boolean; }

std::int64_t JsonValue::integer() const {
  return isInteger() ? document_->nodes_[index_].integer : 0;
}

// Integers beyond 2^53 may be rounded: 9007199254740993 comes out as 9007199254740992.
double JsonValue::number() const {
  if (isInteger()) return static_cast<double>(document_->nodes_[index_].integer);
  return isFloat() ? document_->nodes_[index_].number : 0.0;
}

std::string_view JsonValue::text() const {
  if (!isString()) return {};
  const auto& span = document_->nodes_[index_].text;
  return std::string_view(document_->texts_).substr(span.offset, span.length);
}

std::size_t JsonValue::size() const {
  return isArray() || isObject() ? document_->nodes_[index_].size : 0;
}

std::string_view JsonValue::key() const {
  const auto& span = document_->nodes_[index_].key;
  return std::string_view(document_->texts_).substr(span.offset, span.length);
}

// Scans in document order, so the first of several equal names is found.
std::optional<JsonValue> JsonValue::Find(std::string_view name) const {
  if (!isObject()) return std::nullopt;
  for (JsonValue member : *this)
    if (member.key() == name) return member;
  return std::nullopt;
}

// Skips the whole subtree, so nested values are not visited.
JsonValue::Iterator& JsonValue::Iterator::operator++() {
  index_ = document_->nodes_[index_].end;
  return *this;
}

// The first child directly follows its parent. Without children this equals end(), and a loop does
// not run.
JsonValue::Iterator JsonValue::begin() const {
  return {*document_, size() ? index_ + 1 : document_->nodes_[index_].end};
}

JsonValue::Iterator JsonValue::end() const { return {*document_, document_->nodes_[index_].end}; }

}  // namespace engine
