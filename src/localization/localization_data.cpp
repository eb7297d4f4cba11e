/*
 * Keeps the items in a plain vector in the order they were added, so looking up a key scans from
 * the front and the first match wins.
 */
#include "localization/localization_data.h"

#include <algorithm>

void LocalizationData::InitWithKeyArray(const std::vector<std::string>& keys) {
  items.clear();
  for (const std::string& key : keys) items.push_back({.key = key});
}

void LocalizationData::AppendKeyArray(const std::vector<std::string>& keys) {
  if (items.empty()) {
    InitWithKeyArray(keys);
    return;
  }
  // Taken before the loop, so keys appended by this call do not count as existing: with "a"
  // stored, {a, b, b} appends b twice.
  const std::vector<std::string> existing = ReturnKeyArray();
  for (const std::string& key : keys)
    if (std::ranges::find(existing, key) == existing.end()) items.push_back({.key = key});
}

std::vector<std::string> LocalizationData::ReturnKeyArray() const {
  std::vector<std::string> keys;
  keys.reserve(items.size());
  for (const LocalizationItem& item : items) keys.push_back(item.key);
  return keys;
}

std::string LocalizationData::ReturnValue(const std::string& key) const {
  const auto found = std::ranges::find(items, key, &LocalizationItem::key);
  return found == items.end() ? std::string() : found->value;
}
