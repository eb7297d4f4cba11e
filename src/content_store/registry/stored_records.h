#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "content_store/registry/serializer.h"
#include "platform/store/settings_store.h"

namespace Orvanta::SceneManagement {

// The registry's access to its settings store, where every record is kept as Serializer text.

// The store handed to AssetBundleManager; null, with an error line naming `operation`, when none
// was.
platform::SettingsStore* RegistryStore(std::string_view operation);

// Logs why the entry under `key` could not be decoded.
void LogUndecodableEntry(std::string_view key, const std::string& reason);

// The record stored under `key`. No record when there is no such entry, and also when the entry
// cannot be decoded (not Base64, or bytes of another record shape): that is treated like a
// missing entry, with the reason logged.
template <class T>
std::optional<T> LoadStoredRecord(const platform::SettingsStore& store, std::string_view key) {
  if (!store.HasKey(key)) return std::nullopt;
  platform::Result<T> record = Serializer::LoadFromString<T>(store.GetString(key));
  if (!record) {
    LogUndecodableEntry(key, record.Error());
    return std::nullopt;
  }
  return std::move(record).Value();
}

template <class T>
void StoreRecord(platform::SettingsStore& store, std::string_view key, const T& record) {
  store.SetString(key, Serializer::SaveToString(record));
}

}  // namespace Orvanta::SceneManagement
