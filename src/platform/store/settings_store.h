#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The persistent key-value store of strings. Writes are visible to reads at once; they become
// durable when Save() succeeds (and, at the latest, when the store is closed normally).
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // False (with a log line) when the writes so far could not be made durable.
  virtual bool Save() = 0;
  // Every key, in byte order.
  virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace platform
