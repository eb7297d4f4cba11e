#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content_store/registry/object_graph_reader.h"
#include "content_store/registry/object_graph_writer.h"
#include "platform/result.h"

namespace Orvanta::SceneManagement {

// Turns records into storable bytes or Base64 text and back. The bytes are the record's object
// graph in a self-describing binary form (object_graph_format.h): its type, each field by name
// with its value, nested records, lists, maps and absent optionals, restored exactly and only
// into the type that wrote them.
//
// T is a string, a number, bool, a record (kJsonFields plus kTypeName), or a std::vector,
// std::array, std::optional or std::map from std::string of those.
class Serializer {
 public:
  template <class T>
  static std::vector<std::uint8_t> SaveToByteArray(const T& data) {
    return object_graph::WriteGraph(data);
  }

  // Base64 with the standard alphabet and "=" padding.
  template <class T>
  static std::string SaveToString(const T& data) {
    return EncodeText(SaveToByteArray(data));
  }

  // Fails with the reason when the text is not Base64 or its bytes are not a graph of T (for
  // example after T's fields changed); callers treat that like a missing entry.
  template <class T>
  static platform::Result<T> LoadFromString(std::string_view data) {
    platform::Result<std::vector<std::uint8_t>> bytes = DecodeText(data);
    if (!bytes) return platform::Result<T>::Failure(bytes.Error());
    return LoadFromByteArray<T>(bytes.Value());
  }

  // Replaces the file's content; false (with a log line) when it cannot be written.
  template <class T>
  static bool SaveToFile(const std::filesystem::path& filename, const T& data) {
    return WriteBytes(filename, SaveToByteArray(data));
  }

  // No record when there is no file; no record and a log line with the reason when the file
  // cannot be read or restored.
  template <class T>
  static std::optional<T> LoadFromFile(const std::filesystem::path& filename) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(filename);
    if (!bytes) return std::nullopt;
    platform::Result<T> record = LoadFromByteArray<T>(*bytes);
    if (!record) {
      LogLoadFailure(filename, record.Error());
      return std::nullopt;
    }
    return std::move(record).Value();
  }

 private:
  template <class T>
  static platform::Result<T> LoadFromByteArray(std::span<const std::uint8_t> bytes) {
    return object_graph::ReadGraph<T>(bytes);
  }

  static std::string EncodeText(const std::vector<std::uint8_t>& bytes);
  static platform::Result<std::vector<std::uint8_t>> DecodeText(std::string_view text);
  static bool WriteBytes(const std::filesystem::path& filename,
                         std::span<const std::uint8_t> bytes);
  // The file's bytes; nothing (silently) without a file, nothing with a log line on a failure.
  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& filename);
  static void LogLoadFailure(const std::filesystem::path& filename, const std::string& reason);
};

}  // namespace Orvanta::SceneManagement
