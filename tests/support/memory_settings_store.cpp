/*
 * Holds settings as strings in an ordered map in memory; Save writes nothing, counts the call and
 * reports success.
 */
#include "support/memory_settings_store.h"

namespace platform {

bool MemorySettingsStore::HasKey(std::string_view key) const { return values_.contains(key); }

std::string MemorySettingsStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
  auto found = values_.find(key);
  // The default is returned without being stored, so HasKey stays false for that key.
  return found == values_.end() ? std::string(defaultValue) : found->second;
}

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
  // Searching first avoids building a string for the key, and an absent key is simply ignored.
  auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
}

void MemorySettingsStore::DeleteAll() { values_.clear(); }

bool MemorySettingsStore::Save() {
  ++saveCount_;
  return true;
}

// Keys come out in the map's sorted order, not in the order they were set.
std::vector<std::string> MemorySettingsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

}  // namespace platform
